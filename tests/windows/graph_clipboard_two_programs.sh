#!/bin/sh
# A graph copied in one program reaches another through the system clipboard in every desktop
# type: the program copies a graph (Copy Graph) and keeps running; a second program reads the
# graph's own type, PNG (decoded), SVG (parsed) and PDF; then the second program offers the
# graph's own type alone and a new session pastes it (Paste Graph) as a graph window.
# Run on a virtual display (with_virtual_display.sh).
#   graph_clipboard_two_programs.sh PEER MODULE KSX13 SHOT
set -u
# The sanitizer build's leak checker skips what the window toolkit's own libraries keep.
LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-dbus.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
peer=$1
module=$2
program=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
shot=$4
here=$(cd "$(dirname "$0")" && pwd)/graph_clipboard
work=$(mktemp -d)
owner=""
trap '[ -n "$owner" ] && kill "$owner" 2>/dev/null; rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime"
export XDG_RUNTIME_DIR

# session NAME: runs the program's windows on the script NAME.lines in a folder of its own.
session() {
  mkdir -p "$work/$1/config" "$work/$1/runtime"
  chmod 700 "$work/$1/runtime"
  (cd "$work/$1" && XDG_CONFIG_HOME="$work/$1/config" XDG_RUNTIME_DIR="$work/$1/runtime" LC_ALL=C TZ=UTC \
    KSX13_GUI_SCRIPT="$here/$1.lines" KSX13_GUI_TEXT="$work/$1/window.txt" \
    KSX13_GUI_WINDOWS="$work/$1/windows.txt" KSX13_GUI_SHOT="$2" "$program" < /dev/null > "$work/$1/stdout.txt" \
    2> "$work/$1/stderr.txt")
}

# The copying session keeps running (its script waits) while the clipboard is read.
session copy "$work/copy.png" &
owner=$!
got=""
for _ in $(seq 1 200); do
  if "$peer" "$module" gettype application/x-kestrix-graph "$work/graph.bin" > /dev/null 2>&1; then
    got=yes
    break
  fi
  sleep 0.1
done
[ -n "$got" ] || fail "the copied graph never reached the system clipboard: $(cat "$work/copy/stderr.txt")"
if [ -n "$got" ]; then
  "$peer" "$module" gettype image/png "$work/graph.png" > /dev/null || fail "no image/png"
  "$peer" "$module" gettype image/svg+xml "$work/graph.svg" > /dev/null || fail "no image/svg+xml"
  "$peer" "$module" gettype application/pdf "$work/graph.pdf" > /dev/null || fail "no application/pdf"
  python3 "$here/check_picture.py" png "$work/graph.png" || fail "the PNG does not decode"
  python3 "$here/check_picture.py" svg "$work/graph.svg" || fail "the SVG does not parse"
  [ "$(head -c 5 "$work/graph.pdf")" = "%PDF-" ] || fail "the PDF has no PDF header"
  if command -v pdfinfo > /dev/null; then
    pdfinfo "$work/graph.pdf" | grep -q '^Pages: *1$' || fail "the PDF is not one page"
  fi
  # The graph's own type is the native graph block: its header size, then the graph file.
  [ "$(head -c 4 "$work/graph.bin" | od -An -tu4 | tr -d ' ')" = 136 ] || fail "not a native graph block"
  tail -c +137 "$work/graph.bin" | head -c 40 | grep -q '^;; HMF' || fail "the block holds no graph file"
  # What the graph's window was copied as keeps a picture of the window.
  cp "$work/graph.png" "$shot.clipboard.png" 2>/dev/null || true
fi
kill "$owner" 2>/dev/null
wait "$owner" 2>/dev/null
owner=""

# Another program offers the graph alone; a new session pastes it as an editable graph window.
if [ -n "$got" ]; then
  "$peer" "$module" puttype application/x-kestrix-graph "$work/graph.bin" 30 > "$work/owner.txt" 2>&1 &
  owner=$!
  for _ in $(seq 1 100); do grep -q '^put$' "$work/owner.txt" && break; sleep 0.1; done
  session paste "$shot" || fail "the pasting session failed: $(cat "$work/paste/stderr.txt")"
  grep -q "^WINDOW Graph 1: PLOT C2\*C1 (drawn)$" "$work/paste/windows.txt" 2>/dev/null ||
    fail "no graph window after Paste Graph: $(cat "$work/paste/windows.txt" "$work/paste/stderr.txt" 2>/dev/null)"
  kill "$owner" 2>/dev/null
  wait "$owner" 2>/dev/null
  owner=""
fi

[ $fails -eq 0 ] && echo "graph clipboard tests passed"
[ $fails -eq 0 ]
