#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorvex.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting under Xvfb." >&2
  exec xvfb-run -a build/src/gui/quorvex "$@"
fi
exec build/src/gui/quorvex "$@"
