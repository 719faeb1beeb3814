#!/bin/sh
# Every dialog the main menu opens, and every box its "..." buttons open, laid out with no text
# cut, no control past the dialog's edge or over another, and inside the screen, with the dialog
# font SCALE times its size (as a desktop of a larger font resolution writes it):
# every_dialog_layout.sh PROGRAM MENU SCALE SCREEN. The menu's command items (MENU is
# resources/menus/main.menu) are chosen one after another, as a user would; File > Exit is left
# out. The test hook's "#dialog layout deep" describes each layout.
set -eu
program=$1
case $program in
/*) ;;
*) program=$PWD/$program ;;
esac
menu=$2
scale=$3
screen=$4
here=$(cd "$(dirname "$0")" && pwd)
# The sanitizer build's leak checker skips what the window toolkit's own libraries keep (as
# run_window_session.sh does).
LSAN_OPTIONS="suppressions=$here/lsan-dbus.supp:print_suppressions=0:symbolize=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/shots"
mkdir -m 700 "$work/runtime"
# the command items, in the menu's order, each once
grep -oE '"[^"]*" 40[0-9][0-9][0-9]\b' "$menu" | grep -v '"E&xit"' | awk '{print $NF}' | awk '!seen[$0]++' |
  while IFS= read -r item; do
    printf '#command %s\n#dialog layout deep\n#dialog close\n' "$item"
  done > "$work/every.lines"
status=0
(cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C \
  SOURCE_DATE_EPOCH=1700000000 TZ=UTC KSX13_GUI_STALL=40 KSX13_GUI_SCRIPT="$work/every.lines" \
  KSX13_GUI_TEXT="$work/window.txt" KSX13_GUI_DIALOGS="$work/dialogs.txt" KSX13_GUI_SHOT="$work/shot.png" \
  KSX13_GUI_DIALOG_SHOTS="$work/shots" KSX13_GUI_FONT_SCALE="$scale" \
  "$here/with_virtual_display.sh" "$screen" "$program" < /dev/null > "$work/stdout.txt" 2> "$work/stderr.txt") ||
  status=$?
if [ "$status" -ne 0 ] || [ ! -f "$work/dialogs.txt" ]; then
  echo "--- the program exited with status $status; standard error:"
  cat "$work/stderr.txt"
  exit 1
fi
layouts=$(grep -c '^LAYOUT' "$work/dialogs.txt" || :)
boxes=$(grep -c '^BOX' "$work/dialogs.txt" || :)
echo "$layouts layouts ($boxes boxes opened by buttons) at $scale times the font on a $screen screen"
# Each fault with the layout it belongs to.
faults=$(awk '/^LAYOUT/ {layout = $0} /^(TEXT CUT|CUT|OVERLAP|DIALOG TOO LARGE|UNLABELLED)/ {print layout ": " $0}' \
  "$work/dialogs.txt")
if [ -n "$faults" ]; then
  echo "$faults"
  exit 1
fi
# The menu opens its dialogs: far fewer layouts than items means the script stopped early.
if [ "$layouts" -lt 200 ]; then
  echo "--- only $layouts layouts were described"
  exit 1
fi
