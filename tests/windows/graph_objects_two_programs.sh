#!/bin/sh
# Graph objects copied in a graph's edit mode reach another program through the system clipboard
# in their own desktop type: one session copies a rectangle and keeps running while a second
# program reads the type; then the second program offers the objects alone and a new session
# pastes them into a graph; last, a damaged block of that type offered with a text is passed
# over and the text is pasted instead. Run on a virtual display (with_virtual_display.sh).
#   graph_objects_two_programs.sh PEER MODULE KSX13
set -u
LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-dbus.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
peer=$1
module=$2
program=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
here=$(cd "$(dirname "$0")" && pwd)/graph_objects_clipboard
work=$(mktemp -d)
owner=""
trap '[ -n "$owner" ] && kill "$owner" 2>/dev/null; rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime"
export XDG_RUNTIME_DIR
type=application/x-kestrix-graph-objects

# session NAME: runs the program's windows on the script NAME.lines in a folder of its own.
session() {
  mkdir -p "$work/$1/config" "$work/$1/runtime"
  chmod 700 "$work/$1/runtime"
  (cd "$work/$1" && XDG_CONFIG_HOME="$work/$1/config" XDG_RUNTIME_DIR="$work/$1/runtime" LC_ALL=C TZ=UTC \
    KSX13_GUI_SCRIPT="$here/$1.lines" KSX13_GUI_TEXT="$work/$1/window.txt" \
    KSX13_GUI_WINDOWS="$work/$1/windows.txt" "$program" < /dev/null > "$work/$1/stdout.txt" \
    2> "$work/$1/stderr.txt")
}

# offer TYPE FILE [TYPE FILE]...: another program holds the clipboard until it is stopped.
offer() {
  "$peer" "$module" puttype "$@" 30 > "$work/owner.txt" 2>&1 &
  owner=$!
  for _ in $(seq 1 100); do grep -q '^put$' "$work/owner.txt" && break; sleep 0.1; done
}

stop_owner() {
  kill "$owner" 2>/dev/null
  wait "$owner" 2>/dev/null
  owner=""
}

session copy &
owner=$!
got=""
for _ in $(seq 1 200); do
  if "$peer" "$module" gettype "$type" "$work/objects.bin" > /dev/null 2>&1; then
    got=yes
    break
  fi
  sleep 0.1
done
[ -n "$got" ] || fail "the copied objects never reached the system clipboard: $(cat "$work/copy/stderr.txt")"
stop_owner

if [ -n "$got" ]; then
  # The block: its version (1), one object, then its records.
  [ "$(head -c 8 "$work/objects.bin" | od -An -tu4 | tr -s ' ')" = " 1 1" ] ||
    fail "not a block of one object: $(head -c 8 "$work/objects.bin" | od -An -tu4)"
  offer "$type" "$work/objects.bin"
  session paste || fail "the pasting session failed: $(cat "$work/paste/stderr.txt")"
  stop_owner
  grep -q '^GRAPHS 1 2: differ in 4[0-9]-5[0-9] across, [34][0-9]-5[0-9] down$' "$work/paste/windows.txt" ||
    fail "no rectangle pasted in the middle: $(grep GRAPHS "$work/paste/windows.txt"; cat "$work/paste/stderr.txt")"
  # A block cut short, offered with a text: the text is what Paste makes.
  head -c 60 "$work/objects.bin" > "$work/damaged.bin"
  printf 'Kestrix' > "$work/text.txt"
  offer "$type" "$work/damaged.bin" text/plain "$work/text.txt"
  session damaged || fail "the session offered a damaged block failed: $(cat "$work/damaged/stderr.txt")"
  stop_owner
  grep -q '^GRAPHS 1 2: differ in' "$work/damaged/windows.txt" ||
    fail "the text offered beside a damaged block was not pasted: $(grep GRAPHS "$work/damaged/windows.txt"; cat "$work/damaged/stderr.txt")"
  grep -qi 'incompatible' "$work/damaged/window.txt" "$work/damaged/stderr.txt" &&
    fail "the damaged block reached the paste"
  grep GRAPHS "$work/paste/windows.txt" "$work/damaged/windows.txt"
fi

[ $fails -eq 0 ] && echo "graph objects clipboard tests passed"
[ $fails -eq 0 ]
