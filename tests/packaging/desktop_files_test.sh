#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass their validators without a finding
# (desktop-file-validate's hints excepted: they are advice, not faults):
#   desktop_files_test.sh DESKTOP_FILE METAINFO_FILE
set -euo pipefail
desktop=$1 metainfo=$2
status=0
report=$(desktop-file-validate "$desktop" 2>&1) || status=$?
findings=$(grep -v ': hint: ' <<<"$report" || true)
if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
  echo "FAIL: desktop-file-validate $desktop:"; echo "$report"; exit 1
fi
appstreamcli validate --no-net --strict --no-color "$metainfo" || { echo "FAIL: appstreamcli validate $metainfo"; exit 1; }
echo "ok"
