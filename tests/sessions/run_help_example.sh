#!/bin/sh
# Runs the example of one help page: run_help_example.sh [--update] PROGRAM PAGE.
#
# A page's example (the indented block under "## Example", resources/help/README.md) shows a
# session: the lines typed after the prompts ("KSX > ", "DATA> ", "SUBC> ", "CONT> ") and what
# the program printed. The typed lines are given to `PROGRAM --console` in a fresh folder, as a
# session transcript is (the C locale, a fixed clock, a fresh configuration folder); its output
# from the first prompt on, without the last prompt, must equal the block (trailing blanks aside),
# else the difference is shown and the run fails. With --update the block is replaced by the
# output instead, which is how a page's example is written: type the commands, then update.
set -eu
unset KSX13_RESOURCES
update=0
if [ "${1:-}" = "--update" ]; then
  update=1
  shift
fi
program=$1
page=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The session runs in an empty folder of its own, so that what it lists holds only its files.
# Each tool started costs a process start, the larger part of a short example's time: the
# folders are made in one call and the page is read by one awk.
# An example may use the sample add-in library that the build makes for its tests (KSX13BDR.so,
# the page of BACK does): when KSX_HELP_ADDINS names its folder, the session's settings load it.
if [ -n "${KSX_HELP_ADDINS:-}" ]; then
  mkdir -p "$work/config/kestrix" "$work/session"
  printf '[AddIns]\nFolder=%s\nLibraries=KSX13BDR.so\n' "$KSX_HELP_ADDINS" > "$work/config/kestrix/KSX13.INI"
else
  mkdir "$work/config" "$work/session"
fi

# The block: the indented lines (and blank lines) after "## Example" up to the next heading or
# the first line that is not indented; it is expected (trailing blanks aside) in the file
# expected. The typed lines go to the file input; a note that a file command leaves for the next
# prompt ("KSX > # File was last modified ...") is the program's output, not a typed line. The
# session ends as a script should, so its exit status says whether any command failed (an example
# runs without an error): a STOP is added when the last typed line is not one. The awk prints
# "none" when the page has no example, "stopped" when it added the STOP, else "typed".
block=$(awk -v dir="$work" '
  function take(line, typed) {
    typed = line
    sub(/[ \t]*$/, "", line)
    print line > (dir "/expected")
    if (typed ~ /^KSX > # /) return
    if (sub(/^KSX > /, "", typed)) typeline(typed)
    if (sub(/^DATA> /, "", typed)) typeline(typed)
    if (sub(/^SUBC> /, "", typed)) typeline(typed)
    if (sub(/^CONT> /, "", typed)) typeline(typed)
  }
  function typeline(line) { print line > (dir "/input"); last = line; typed_lines++ }
  /^## / { inside = ($0 == "## Example"); if (!inside && started) exit; next }
  !inside { next }
  /^    / { started = 1; for (; blanks > 0; blanks--) take(""); take(substr($0, 5)); next }
  /^[ \t]*$/ { if (started) blanks++; next }
  { if (started) exit }
  END {
    if (!started) { print "none"; exit }
    if (typed_lines > 0 && toupper(last) ~ /^ *STOP *$/) { print "typed"; exit }
    print "STOP" > (dir "/input")
    print "stopped"
  }
' "$page")
if [ "$block" = none ]; then
  echo "$page: no example"
  exit 1
fi
stopped=0
if [ "$block" = stopped ]; then
  stopped=1
fi

# The folder of the program (the supplied macros are beside it) is shown as PROGRAM.
case $program in
*/*) programdir=${program%/*} ;;
*) programdir=. ;;
esac
programdir=$(cd "${programdir:-/}" && pwd)
status=0
(cd "$work/session" && XDG_CONFIG_HOME="$work/config" LC_ALL=C SOURCE_DATE_EPOCH=1700000000 TZ=UTC \
  "$program" --console < "$work/input" > "$work/raw.out" 2> "$work/stderr.txt") || status=$?
if [ "$status" -ne 0 ]; then
  echo "$page: the program exited with status $status; standard error:"
  cat "$work/stderr.txt"
  exit 1
fi
# From the first prompt on; the STOP added to end the input is not part of it.
awk -v stopped="$stopped" '
  !seen && index($0, "KSX > ") != 1 { next }
  { seen = 1; lines[++n] = $0 }
  END {
    if (n > 0 && (lines[n] ~ /^KSX > ?$/ || (stopped && lines[n] ~ /^KSX > STOP$/))) n--
    while (n > 0 && lines[n] ~ /^[ \t]*$/) n--
    for (i = 1; i <= n; i++) print lines[i]
  }
' "$work/raw.out" | sed -e "s#$work/session#WORK#g" -e "s#$programdir/#PROGRAM/#g" -e 's/[ \t]*$//' \
  > "$work/actual"

if [ "$update" -eq 1 ]; then
  # The page with its block replaced by the output, each line indented by four blanks; a page
  # ends with its last line (no blank line after it). The page is written once it has been read.
  page_file=$page awk -v actual="$work/actual" '
    function put(line) { out[++n] = line }
    function emit(   line) {
      while ((getline line < actual) > 0) put(line == "" ? "" : "    " line)
      put("")
    }
    /^## / { if (inside && !done) { emit(); done = 1 } inside = ($0 == "## Example"); put($0); next }
    inside && !done && (/^    / || /^[ \t]*$/) { started = started || /^    /; next }
    inside && !done { if (started) { emit(); done = 1 } put($0); next }
    { put($0) }
    END {
      if (inside && !done) emit()
      while (n > 0 && out[n] == "") n--
      page = ENVIRON["page_file"]
      printf "" > page
      for (i = 1; i <= n; i++) print out[i] > page
    }
  ' "$page"
  exit 0
fi
if ! diff -u "$work/expected" "$work/actual"; then
  echo "--- $page: the example's output differs from the program's (above); standard error:"
  cat "$work/stderr.txt"
  exit 1
fi
