#!/bin/sh
# Text the session window copies reaches other programs as this desktop's programs write text:
# UTF-8 with each line ended by a line feed alone. One session copies its lines and keeps
# running while a second program reads the clipboard's text. Run on a virtual display
# (with_virtual_display.sh).   clipboard_line_ends.sh PEER MODULE KSX13
set -u
LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-dbus.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
peer=$1
module=$2
program=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
here=$(cd "$(dirname "$0")" && pwd)/clipboard_line_ends
work=$(mktemp -d)
owner=""
trap '[ -n "$owner" ] && kill "$owner" 2>/dev/null; rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
mkdir -p "$work/copy/config" "$work/copy/runtime"
chmod 700 "$work/copy/runtime"
(cd "$work/copy" && XDG_CONFIG_HOME="$work/copy/config" XDG_RUNTIME_DIR="$work/copy/runtime" LC_ALL=C TZ=UTC \
  KSX13_GUI_SCRIPT="$here/copy.lines" KSX13_GUI_TEXT="$work/copy/window.txt" "$program" < /dev/null \
  > "$work/copy/stdout.txt" 2> "$work/copy/stderr.txt") &
owner=$!
got=""
for _ in $(seq 1 200); do
  if "$peer" "$module" gettype text/plain "$work/text.txt" > /dev/null 2>&1 &&
     grep -q 'DATA> END' "$work/text.txt"; then
    got=yes
    break
  fi
  sleep 0.1
done
[ -n "$got" ] || fail "the session's copied lines never reached the system clipboard: $(cat "$work/copy/stderr.txt")"
if [ -n "$got" ]; then
  [ "$(tr -cd '\r' < "$work/text.txt" | wc -c)" -eq 0 ] || fail "the copied text holds carriage returns"
  [ "$(grep -c '' "$work/text.txt")" -ge 4 ] || fail "the copied text is not in lines: $(od -c "$work/text.txt" | head)"
fi
[ $fails -eq 0 ] && echo "clipboard line end tests passed"
[ $fails -eq 0 ]
