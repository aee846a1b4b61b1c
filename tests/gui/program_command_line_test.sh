#!/usr/bin/env bash
# The window program started as a user starts it from a shell:
#   program_command_line_test.sh QUORVEX VERSION
# --help and --version answer on standard output without a display (the X11 platform is
# asked for and there is no X server: touching the toolkit would abort); a command line the
# program cannot follow is told on standard error, and the window opens and closes normally.
set -euo pipefail
quorvex=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME="$work")
for help in --help -h; do
  "${no_display[@]}" "$quorvex" data.csv "$help" >"$work/out" 2>"$work/err" || fail "$help: exit status $?"
  head -1 "$work/out" | grep -qx 'Usage: quorvex \[OPTION...\] \[FILE...\]' || fail "$help: $(head -3 "$work/out")"
  [ ! -s "$work/err" ] || fail "$help wrote to standard error: $(cat "$work/err")"
done
"${no_display[@]}" "$quorvex" --version >"$work/out" 2>"$work/err" || fail "--version: exit status $?"
[ "$(cat "$work/out")" = "quorvex $version" ] || fail "--version printed: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "--version wrote to standard error: $(cat "$work/err")"
[ ! -e "$work/.quorvex" ] || fail "--version started the log"

# The toolkit's own options are its own; ours that cannot be followed are told, once each.
printf 'x,y\n1,2\n' >"$work/a.csv"
mkdir "$work/folder"
(cd "$work" && env QT_QPA_PLATFORM=offscreen HOME="$work" "$quorvex" -platform offscreen --quit-when-idle \
   a.csv --bogus gone.csv folder --size 12 >"$work/out" 2>"$work/err") || fail "exit status $?: $(cat "$work/err")"
expected="WARNING: 不明なオプションを無視しました: --bogus
WARNING: オプション --size の値が不正です: 12
WARNING: ファイルが見つかりません: gone.csv
WARNING: ファイルではありません: folder"
[ "$(grep '^WARNING: ' "$work/err")" = "$expected" ] || fail "standard error: $(cat "$work/err")"
grep -q 'ファイルが見つかりません: gone.csv' "$work/.quorvex/quorvex.log" || fail "not in the log"
echo "ok"
