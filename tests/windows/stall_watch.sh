#!/bin/sh
# stall_watch.sh PROGRAM: a window script that stays on one line (a wait longer than the watch
# allows) ends the run with status 3 and names the line on standard error.
set -eu
program=$1
case $0 in
*/*) here=${0%/*} ;;
*) here=. ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"
mkdir -m 700 "$work/runtime"
printf '%s\n' 'LET K1 = 1' '#wait 30000' 'STOP' > "$work/stuck.lines"
status=0
(cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C \
  KSX13_GUI_STALL=2 KSX13_GUI_SCRIPT="$work/stuck.lines" KSX13_GUI_TEXT="$work/window.txt" \
  "$here/with_virtual_display.sh" 800x600 "$program" < /dev/null > "$work/stdout.txt" 2> "$work/stderr.txt") ||
  status=$?
if [ "$status" -ne 3 ]; then
  echo "--- the run ended with status $status, not 3; standard error:"
  cat "$work/stderr.txt"
  exit 1
fi
expected='the window script made no progress for 2 s at its line 2: #wait 30000'
if ! grep -qxF "$expected" "$work/stderr.txt"; then
  echo "--- standard error does not say: $expected"
  cat "$work/stderr.txt"
  exit 1
fi
