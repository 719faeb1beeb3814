#!/bin/sh
# run_without_display.sh PROGRAM CASE: the lines of CASE.lines go to the program's standard input
# while DISPLAY names a display that does not exist; the program must run the session at the
# console, and its output must be CASE.out (what the session window shows) with the last line
# ended.
set -eu
unset KSX13_RESOURCES KSX13_GUI_SCRIPT WAYLAND_DISPLAY QT_QPA_PLATFORM
program=$1
case=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"
# The lines form a script: the console ends with 0, 3 (a command reported an error) or 4 (no
# STOP); any other status fails the case.
status=0
(cd "$work" && XDG_CONFIG_HOME="$work/config" LC_ALL=C SOURCE_DATE_EPOCH=1700000000 TZ=UTC \
  DISPLAY=:4711 "$program" < "$case.lines" > "$work/console.txt") || status=$?
case "$status" in
0 | 3 | 4) ;;
*)
  echo "--- the console ended with status $status"
  exit 1
  ;;
esac
# The console's welcome line names HELP where the windows' names F1.
{ sed 's/Welcome to Kestrix, press F1 for help\./Welcome to Kestrix, type HELP for help./' "$case.out"; echo; } \
  > "$work/expected.txt"
diff -u "$work/expected.txt" "$work/console.txt"
