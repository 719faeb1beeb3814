#!/bin/sh
# Types the commands a dialog test queued into the console: replay_at_console.sh PROGRAM CASE.
# The session window's text of a dialog test (CASE.out) echoes each command text the dialogs
# queued; typed in that order into `--console` in a fresh folder (with the files of CASE.data),
# they must give the same text. What only a window shows is left out of both: the welcome line's
# help key, blank lines and bare prompts, the "Results for:" header a window prints when the worksheet changes, the program's
# folder in macro file names. A design created from a dialog gets its unused blocks column filled
# with ones (the dialog asks the design command for it); a typed design command leaves that column
# empty, so the length shown for the blocks column is not compared either.
set -eu
unset KSX13_RESOURCES
# Each tool started costs a process start, a good part of a short case's time: folder names are
# taken apart by the shell (dirname is not started), and one awk writes both the typed lines and
# a copy of the window's text with its last line ended.
case $0 in
*/*) here=${0%/*} ;;
*) here=. ;;
esac
# The sanitizer build's leak checker skips what the toolkit's own libraries keep, and says nothing
# of it (its report would be compared as session text).
LSAN_OPTIONS="suppressions=$(cd "${here:-/}" && pwd)/lsan-dbus.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
program=$1
case=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"
if [ -d "$case.data" ]; then
  cp -R "$case.data"/. "$work"/
fi
awk -v dir="$work" '{ print > (dir "/window.txt") }
  /^(KSX >|SUBC>|CONT>|DATA>)/ {
  s = $0; sub(/^(KSX >|SUBC>|CONT>|DATA>) ?/, "", s); if (s != "") print s > (dir "/input.ksx") }
  END { printf "" > (dir "/window.txt"); printf "" > (dir "/input.ksx") }' "$case.out"
status=0
(cd "$work" && XDG_CONFIG_HOME="$work/config" LC_ALL=C SOURCE_DATE_EPOCH=1700000000 TZ=UTC \
  "$program" --console < input.ksx > console.txt 2>&1) || status=$?
# The replayed lines form a script: it ends with 0, 3 (a command reported an error) or 4 (no
# STOP); any other status (a crash, start-up failed) fails the case.
if [ "$status" -ne 0 ] && [ "$status" -ne 3 ] && [ "$status" -ne 4 ]; then
  echo "--- the console ended with status $status"
  cat "$work/console.txt"
  exit 1
fi
case $program in
*/*) program_folder=${program%/*} ;;
*) program_folder=. ;;
esac
program_folder=$(cd "${program_folder:-/}" && pwd)
normalise() {
  sed -e 's/type HELP for help/press F1 for help/' -e "s|$program_folder|PROGRAM|g" -e "s|$work|WORK|g" \
      -e '/^Results for: /d' -e 's/^\( *C[0-9]*\)  *[0-9][0-9]*\( .*Blocks\)$/\1 N\2/' -e '/^$/d' -e '/^KSX > $/d'
}
# The window's text ends with a line end (the awk's copy ends its last line; a blank line is left
# out by normalise either way).
normalise < "$work/window.txt" > "$work/window.cmp"
normalise < "$work/console.txt" > "$work/console.cmp"
diff -u "$work/window.cmp" "$work/console.cmp"
