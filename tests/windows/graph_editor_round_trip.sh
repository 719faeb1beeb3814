#!/bin/sh
# The graph editor on its own: ksx13 (at the console) saves a graph file; the graph editor
# ksx13ge opens it, adds a text with its drawing tools in edit mode and saves it under a new name
# (Save Graph As); ksx13 opens the result in a window of its own. The editor's command line is
# checked too (a file that is not a graph, two files, an unknown option). Pictures of the editor
# and of the reopened graph are kept beside SHOT.
# Run on a virtual display (with_virtual_display.sh).
#   graph_editor_round_trip.sh KSX13 KSX13GE SHOT
set -u
# The sanitizer build's leak checker skips what the window toolkit's own libraries keep.
LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-dbus.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
editor=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
shot=$3
here=$(cd "$(dirname "$0")" && pwd)/graph_editor
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C TZ=UTC

# windows NAME PROGRAM [FILE]: the program's windows on the script NAME.lines.
windows() {
  name=$1
  shift
  (cd "$work" && KSX13_GUI_SCRIPT="$here/$name.lines" KSX13_GUI_TEXT="$work/$name.txt" \
    KSX13_GUI_WINDOWS="$work/$name.windows" KSX13_GUI_DIALOGS="$work/$name.dialogs" KSX13_GUI_SHOT="$shot.$name.png" \
    "$@" < /dev/null > "$work/$name.out" \
    2> "$work/$name.err")
}

(cd "$work" && printf "SET C1\n1 2 3 4 5 6\nEND\nSET C2\n2 6 3 5 1 4\nEND\nPLOT C2*C1;\n GSAVE 'plot';\n REPLACE.\n" |
  "$program" --console > console.out 2>&1)
[ -s "$work/plot.KGF" ] || fail "ksx13 saved no graph file: $(cat "$work/console.out")"

# The editor's command line: what it refuses, with status 2 and a reason.
printf 'not a graph\n' > "$work/notes.txt"
"$editor" "$work/notes.txt" > /dev/null 2> "$work/refused.err"
[ $? -eq 2 ] && grep -q "is not a graph file" "$work/refused.err" || fail "a file that is not a graph was taken"
"$editor" "$work/plot.KGF" "$work/plot.KGF" > /dev/null 2> "$work/refused.err"
[ $? -eq 2 ] && grep -q "one graph file at a time" "$work/refused.err" || fail "two files were taken"
"$editor" --bogus > /dev/null 2> "$work/refused.err"
[ $? -eq 2 ] && grep -q "unknown option '--bogus'" "$work/refused.err" || fail "an unknown option was taken"
"$editor" --help | grep -q "^Usage: ksx13ge" || fail "no usage from --help"

# The editor opens the graph, a text is added in edit mode and the graph saved under a new name.
windows edit "$editor" "$work/plot.KGF" || fail "the editor failed: $(cat "$work/edit.err")"
grep -q "^TITLE Kestrix Graph Editor$" "$work/edit.windows" || fail "not the editor's window: $(cat "$work/edit.windows")"
# The editor's own frame: graph windows only (no session, data or project manager window), its
# own menus and toolbar, and the graph named on its command line wholly inside the window area.
[ "$(grep '^WINDOW ' "$work/edit.windows")" = "WINDOW Graph 1: GVIEW '$work/plot.KGF' (drawn)" ] ||
  fail "the editor shows other windows: $(grep '^WINDOW ' "$work/edit.windows")"
for menu in \
  'MENU &File: &Open... Ctrl+O | Save Copy &As... | &Print Ctrl+P | - | E&xit' \
  'MENU &Edit: (Can'"'"'t &Undo) | - | (Cu&t Ctrl+X) | &Copy Graph Ctrl+C | (&Paste Graph Ctrl+V) | - | (Select &All Ctrl+A)' \
  'MENU &Window: &Cascade | &Tile | Mi&nimize All | &Restore Icons | &Arrange Icons | R&efresh | - | &Set Graph Size/Location | - | *&1 Graph 1: GVIEW '"'$work/plot.KGF'"; do
  grep -qxF "$menu" "$work/edit.windows" || fail "menu not as expected: $menu"
done
grep -q '^MENU E&ditor: \*Vie&w | &Edit | - | (&Duplicate F3) | (&Bring to Front) | (Send to Ba&ck) | Rotate &Left \[(&15 Degrees) |' \
  "$work/edit.windows" || fail "no Editor menu: $(grep '^MENU E&ditor' "$work/edit.windows")"
grep -qxF 'TOOLBAR Standard: +Open | +Save Copy As | +Print Graph | [+Cut] | +Copy Graph | [+Paste] | [+Undo] | +Close All Graphs | *+View Mode | +Edit Mode' \
  "$work/edit.windows" || fail "not the editor's toolbar: $(grep '^TOOLBAR' "$work/edit.windows")"
[ "$(grep -c '^TOOLBAR' "$work/edit.windows")" = 1 ] || fail "the editor shows more toolbars"
grep -q "^GRAPH PLACE Graph 1: .*: inside the area$" "$work/edit.windows" || fail "the graph window is not inside the editor's area"
grep -q "^FILE edited.KGF written$" "$work/edit.windows" || fail "the edited graph was not saved"
grep -q '"Edited in the editor"' "$work/edited.KGF" || fail "the saved graph lacks the added text"
head -c 40 "$work/edited.KGF" | grep -q '^;; HMF' || fail "the saved file is not a graph file"
# The annotation layer (the added text) is drawn after the figure, not hidden under its box.
layers=$(grep -E '^  \(segment "(annotation|Figure1)"' "$work/edited.KGF" | tr -d ' (\n')
[ "$layers" = 'segment"Figure1"segment"annotation"' ] || fail "the annotation layer is not on top: $layers"
[ "$(head -c 8 "$shot.edit.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "no picture of the editor"

# Open (the File menu, then Ctrl+O) opens graph files in windows titled by the file; Exit offers a
# graph with unsaved changes for saving, and Cancel keeps the editor running.
windows open "$editor" || fail "the editor failed opening files: $(cat "$work/open.err")"
[ "$(grep -c "^WINDOW Graph [12]: $work/plot.KGF (drawn)$" "$work/open.windows")" = 2 ] ||
  fail "File > Open and Ctrl+O did not open the graph: $(cat "$work/open.windows" "$work/open.err")"
grep -q "^GRAPH PLACE Graph 1: .*: inside the area$" "$work/open.windows" || fail "the opened graph is not inside the area"
grep -qxF "Save changes to \" $work/plot.KGF \"?" "$work/open.err" || fail "Exit did not offer the changed graph: $(cat "$work/open.err")"
grep -q "^TITLE Kestrix Graph Editor$" "$work/open.windows" || fail "the editor did not go on after Cancel"

# A graph file named without an extension opens too; one the editor cannot read is said so in a
# message box (the editor shows no session window, where the error would be written).
cp "$work/plot.KGF" "$work/plotcopy"
windows look "$editor" "$work/plotcopy" || fail "the editor failed: $(cat "$work/look.err")"
grep -q "^WINDOW Graph 1: .* (drawn)$" "$work/look.windows" ||
  fail "a graph file without an extension did not open: $(cat "$work/look.windows" "$work/look.err")"
printf ';; HMF\n(segment "broken"\n' > "$work/broken.KGF"
windows look "$editor" "$work/broken.KGF" || fail "the editor failed: $(cat "$work/look.err")"
grep -q "Error in viewing graphics archive file" "$work/look.err" || fail "the unreadable graph was not reported: $(cat "$work/look.err")"

# Started with no graph, only Open and Exit can be chosen, and View shows its mark. With only a
# marker selected the rotations cannot be chosen but Duplicate and Flip can; with a rectangle
# beside it they can. Paste Graph in view mode with no graph on the clipboard does nothing.
windows no_graph "$editor" || fail "the editor failed with no graph: $(cat "$work/no_graph.err")"
for menu in \
  'MENU &File: &Open... Ctrl+O | (Save Copy &As...) | (&Print Ctrl+P) | - | E&xit' \
  'MENU &Edit: (&Undo Ctrl+Z) | - | (Cu&t Ctrl+X) | (&Copy Ctrl+C) | (&Paste Graph Ctrl+V) | - | (Select &All Ctrl+A)'; do
  grep -qxF "$menu" "$work/no_graph.windows" || fail "menu with no graph not as expected: $menu"
done
grep -q '^MENU E&ditor: (\*Vie&w) | (&Edit) | - | (&Duplicate F3) |' "$work/no_graph.windows" ||
  fail "Editor menu with no graph not as expected: $(grep '^MENU E&ditor' "$work/no_graph.windows")"
grep -q "^TITLE Kestrix Graph Editor$" "$work/no_graph.windows" || fail "the editor with no graph has another title"
[ "$(grep -c '^WINDOW ' "$work/no_graph.windows")" = 0 ] || fail "the editor with no graph shows windows"
grep -q '^MENU &Window: (&Cascade) | (&Tile) |' "$work/no_graph.windows" ||
  fail "Window menu with no graph not as expected: $(grep '^MENU &Window' "$work/no_graph.windows")"
windows marker_menus "$editor" "$work/plot.KGF" || fail "the editor failed: $(cat "$work/marker_menus.err")"
[ "$(grep '^MENU ITEM' "$work/marker_menus.windows" | tr '\t' ' ' | tr '\n' '/')" = \
  'MENU ITEM (&45 Degrees)/MENU ITEM (&Other...)/MENU ITEM &Duplicate F3/MENU ITEM Flip Hori&zontal/MENU ITEM &45 Degrees/MENU ITEM (&Paste Graph Ctrl+V)/' ] ||
  fail "the editing items do not follow the selection: $(grep '^MENU ITEM' "$work/marker_menus.windows")"
[ "$(grep -c '^WINDOW ' "$work/marker_menus.windows")" = 1 ] || fail "a paste with no graph opened a window"

# The graph's pop-up menu in the editor has no session, report or help-assistant items, and no
# separator first, last or twice in a row.
windows edit_popup "$editor" "$work/plot.KGF" || fail "the editor failed: $(cat "$work/edit_popup.err")"
[ "$(grep '^POPUP' "$work/edit_popup.dialogs" | tr '\n' '/')" = \
  'POPUP *View | Edit | - | Copy Graph/POPUP View | *Edit | - | Copy Graph | - | [Can'"'"'t Undo] | [Delete] | [Copy] | [Cut] | [Paste] | [Duplicate] | - | [Bring to Front] | [Send to Back] | [Align...] | Unlock Data Display/' ] ||
  fail "the editor's pop-up menu is not its own: $(grep '^POPUP' "$work/edit_popup.dialogs")"

# ksx13 opens the edited graph: a graph window drawn, with the text the editor added.
windows reopen "$program" || fail "ksx13 failed: $(cat "$work/reopen.err")"
grep -q "^WINDOW Graph 1: GVIEW 'edited.KGF' (drawn)$" "$work/reopen.windows" ||
  fail "ksx13 shows no edited graph: $(cat "$work/reopen.windows" "$work/reopen.txt")"
grep -q "Entering data from file: edited.KGF" "$work/reopen.txt" || fail "ksx13 did not read the file: $(cat "$work/reopen.txt")"

# Edit in Graph Editor in ksx13 starts the editor on a copy of the active graph's file (a stand-in
# editor records what it was handed); an editor that is not there is said so.
mkdir -p "$work/handoff"
HANDOFF_DIR="$work/handoff" KSX13_GRAPH_EDITOR="$here/stub_editor.sh" windows handoff "$program" ||
  fail "ksx13 failed handing the graph over: $(cat "$work/handoff.err")"
for _ in $(seq 1 50); do [ -s "$work/handoff/handed.KGF" ] && break; sleep 0.1; done
[ "$(head -n 1 "$work/handoff/args" 2>/dev/null)" = "--" ] || fail "the editor was not started: $(cat "$work/handoff.err")"
head -c 40 "$work/handoff/handed.KGF" 2>/dev/null | grep -q '^;; HMF' || fail "the editor was handed no graph file"
case $(sed -n 2p "$work/handoff/args" 2>/dev/null) in
*.KGF) ;;
*) fail "the copy handed to the editor is not named as a graph file: $(sed -n 2p "$work/handoff/args")" ;;
esac
[ "$(grep -c '(marker ' "$work/handoff/handed.KGF" 2>/dev/null)" = 6 ] || fail "the handed graph lacks its points"
KSX13_GRAPH_EDITOR="$work/no-such-editor" windows handoff "$program" || fail "ksx13 failed without an editor"
grep -q "The graph editor $work/no-such-editor is not installed, or cannot be run." "$work/handoff.err" ||
  fail "a missing editor was not reported: $(cat "$work/handoff.err")"

[ $fails -eq 0 ] && echo "graph editor tests passed"
[ $fails -eq 0 ]
