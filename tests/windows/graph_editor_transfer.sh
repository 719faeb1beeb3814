#!/bin/sh
# Graphs between the graph editor and other programs: Copy in the editor puts the graph on the
# system clipboard in every desktop type (another program reads the graph's own type, a PNG that
# decodes, an SVG that parses and a PDF); the graph's own type offered by another program is
# pasted into an empty editor (Paste Graph) as a graph that is edited and saved; graph files and
# graphs of the graph's own type dropped on the editor and on ksx13 open in graph windows, a
# dropped file that is not a graph is refused; a graph dragged out of its window in view mode
# carries the same types as Copy (in edit mode a drag is the graph's own); a graph named on ksx13's
# command line opens inside its window area.
# Run on a virtual display (with_virtual_display.sh).
#   graph_editor_transfer.sh PEER MODULE KSX13 KSX13GE SHOT
set -u
# The sanitizer build's leak checker skips what the window toolkit's own libraries keep.
LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-dbus.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
peer=$1
module=$2
program=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
editor=$(cd "$(dirname "$4")" && pwd)/$(basename "$4")
shot=$5
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
owner=""
trap '[ -n "$owner" ] && kill "$owner" 2>/dev/null; rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C TZ=UTC
picture() { python3 "$here/graph_clipboard/check_picture.py" "$@" > /dev/null; }

# windows NAME PROGRAM [FILE]: the program's windows on the script graph_editor/NAME.lines.
windows() {
  name=$1
  shift
  (cd "$work" && KSX13_GUI_SCRIPT="$here/graph_editor/$name.lines" KSX13_GUI_TEXT="$work/$name.txt" \
    KSX13_GUI_WINDOWS="$work/$name.windows" KSX13_GUI_SHOT="$shot.$name.png" "$@" < /dev/null > "$work/$name.out" \
    2> "$work/$name.err")
}

(cd "$work" && printf "SET C1\n1 2 3 4 5 6\nEND\nSET C2\n2 6 3 5 1 4\nEND\nPLOT C2*C1;\n GSAVE 'plot';\n REPLACE.\n" |
  "$program" --console > console.out 2>&1)
[ -s "$work/plot.KGF" ] || fail "ksx13 saved no graph file: $(cat "$work/console.out")"

# Copy in the editor: every type on the system clipboard while the editor runs.
windows copy "$editor" "$work/plot.KGF" &
owner=$!
got=""
for _ in $(seq 1 200); do
  if "$peer" "$module" gettype application/x-kestrix-graph "$work/graph.bin" > /dev/null 2>&1; then
    got=yes
    break
  fi
  sleep 0.1
done
[ -n "$got" ] || fail "the editor's copy never reached the system clipboard: $(cat "$work/copy.err")"
if [ -n "$got" ]; then
  "$peer" "$module" gettype image/png "$work/copied.png" > /dev/null || fail "no image/png"
  "$peer" "$module" gettype image/svg+xml "$work/copied.svg" > /dev/null || fail "no image/svg+xml"
  "$peer" "$module" gettype application/pdf "$work/copied.pdf" > /dev/null || fail "no application/pdf"
  picture png "$work/copied.png" || fail "the copied PNG does not decode"
  picture svg "$work/copied.svg" || fail "the copied SVG does not parse"
  [ "$(head -c 5 "$work/copied.pdf")" = "%PDF-" ] || fail "the copied PDF has no PDF header"
  tail -c +137 "$work/graph.bin" | head -c 40 | grep -q '^;; HMF' || fail "the copied block holds no graph file"
fi
kill "$owner" 2>/dev/null
wait "$owner" 2>/dev/null
owner=""

# Another program offers the graph's own type alone; the empty editor pastes it, edits and saves it.
if [ -n "$got" ]; then
  "$peer" "$module" puttype application/x-kestrix-graph "$work/graph.bin" 30 > "$work/owner.txt" 2>&1 &
  owner=$!
  for _ in $(seq 1 100); do grep -q "^put$" "$work/owner.txt" 2>/dev/null && break; sleep 0.1; done
  windows paste "$editor" || fail "the pasting editor failed: $(cat "$work/paste.err")"
  grep -q '^MENU &Edit: .* | &Paste Graph Ctrl+V | ' "$work/paste.windows" ||
    fail "Paste Graph is not offered: $(grep '^MENU &Edit' "$work/paste.windows")"
  grep -q "^WINDOW Graph 1: GVIEW '$work/plot.KGF' (drawn)$" "$work/paste.windows" ||
    fail "no graph window after Paste Graph: $(cat "$work/paste.windows" "$work/paste.err")"
  grep -q "^FILE pasted.KGF written$" "$work/paste.windows" || fail "the pasted graph was not saved"
  grep -q '"Pasted and edited"' "$work/pasted.KGF" 2>/dev/null || fail "the pasted graph was not edited"
  kill "$owner" 2>/dev/null
  wait "$owner" 2>/dev/null
  owner=""
fi

# Drops on the editor: a graph file and a graph block open, a text file is refused; a drag in
# view mode carries the graph out in every type.
printf 'not a graph\n' > "$work/notes.txt"
windows drop "$editor" || fail "the editor failed with drops: $(cat "$work/drop.err")"
for line in "DROP file plot.KGF: taken" "DROP graph graph.bin: taken" "DROP file notes.txt: taken"; do
  grep -qxF "$line" "$work/drop.windows" || fail "not in the drop log: $line"
done
[ "$(grep -c '^WINDOW Graph' "$work/drop.windows")" = 2 ] || fail "the drops did not open two graphs: $(cat "$work/drop.windows")"
grep -q "notes.txt is not a graph file: the graph editor opens graph files only." "$work/drop.err" ||
  fail "the text file was not refused: $(cat "$work/drop.err")"
grep -q "^GRAPH PLACE Graph 2: .*: inside the area$" "$work/drop.windows" || fail "the dropped graph is not inside the area"
[ "$(grep -c '^DRAG OUT' "$work/drop.windows")" = 1 ] || fail "not one drag out (view mode only): $(grep '^DRAG' "$work/drop.windows")"
grep -q "^DRAG OUT Graph 2: .*: application/x-kestrix-graph image/png image/svg+xml application/pdf$" "$work/drop.windows" ||
  fail "the graph was not dragged out in every type: $(grep '^DRAG' "$work/drop.windows")"
picture png "$work/dragged.png" || fail "the dragged PNG does not decode"
picture svg "$work/dragged.svg" || fail "the dragged SVG does not parse"
[ "$(head -c 5 "$work/dragged.pdf" 2>/dev/null)" = "%PDF-" ] || fail "the dragged PDF has no PDF header"
tail -c +137 "$work/dragged.bin" 2>/dev/null | head -c 40 | grep -q '^;; HMF' || fail "the dragged block holds no graph file"

# Drops on ksx13: a graph file opens as File > Open opens it, a graph block in a graph window.
windows program_drop "$program" || fail "ksx13 failed with drops: $(cat "$work/program_drop.err")"
[ "$(grep -c '^WINDOW Graph' "$work/program_drop.windows")" = 2 ] ||
  fail "ksx13 did not open the dropped graphs: $(cat "$work/program_drop.windows" "$work/program_drop.txt")"
grep -q "^GRAPH PLACE Graph 1: .*: inside the area$" "$work/program_drop.windows" || fail "ksx13's graph is not inside the area"

# A graph file named on ksx13's command line opens inside its window area too.
windows program_open "$program" "$work/plot.KGF" || fail "ksx13 failed opening a graph: $(cat "$work/program_open.err")"
grep -q "^GRAPH PLACE Graph 1: .*: inside the area$" "$work/program_open.windows" ||
  fail "ksx13's graph named on its command line is not inside the area: $(cat "$work/program_open.windows")"

[ $fails -eq 0 ] && echo "graph editor transfer tests passed"
[ $fails -eq 0 ]
