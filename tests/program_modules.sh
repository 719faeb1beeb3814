#!/usr/bin/env bash
# The outside libraries of drawing, compound files and the session bus live in modules that the
# program loads when it first needs them: a console session that draws nothing, opens no compound
# file and has no session bus to serve on loads none of them (the dynamic loader's own list of what
# it loaded is read); a session that saves a graph picture loads the drawing module and only its
# libraries; and with the modules missing a picture or a worksheet file is not written, the reason
# is given and the session goes on.
set -u
program="$1"
bin="$(dirname "$program")"
failures=0
check() { # description, condition
  if ! eval "$2"; then echo "FAILED: $1"; failures=$((failures + 1)); fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME"

# Runs a console session in a folder: its output in out and err, its exit status in `status` and
# the shared libraries it loaded, one name a line, in `libs` (from the loader's debugging output).
session() { # folder, input
  rm -f "$work"/ld.*
  (cd "$1" && printf '%b' "$2" | LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" "$program" --console >"$work/out" 2>"$work/err")
  status=$?
  libs=$(sed -n 's/.*file=\([^ ]*\) .*generating link map.*/\1/p' "$work"/ld.* | xargs -r -n1 basename | sort -u)
}
outside='libcairo|libpango|libharfbuzz|libfontconfig|libfreetype|libX11|libxcb|libpng|libjpeg|libtiff|libgsf|libxml2|libicu|libgio|libgobject|libglib|libksx_draw|libksx_compound|libksx_bus'

mkdir -p "$work/plain"
session "$work/plain" 'SET C1\n1 2 3 4 5\nEND\nDESCRIBE C1\nSTOP\n'
check "a plain session runs" '[ $status -eq 0 ] && grep -q "Mean" "$work/out"'
check "the loader's list is read" 'grep -q "^libKsx13Zul" <<<"$libs"'
check "a plain session loads no outside library of the modules (got: $(grep -E "$outside" <<<"$libs" | tr "\n" " "))" \
  '! grep -qE "$outside" <<<"$libs"'

picture='SET C1\n1 2 3 4\nEND\nSET C2\n2 4 3 5\nEND\nPLOT C2*C1;\n  GSAVE "plot";\n  PNGC.\nPRINT C1\nSTOP\n'
mkdir -p "$work/draws"
session "$work/draws" "$picture"
check "a saved picture is written as PNG" '[ $status -eq 0 ] && head -c 8 "$work/draws/plot.PNG" | grep -q PNG'
check "a saved picture loads the drawing module and cairo" \
  'grep -q "^libksx_draw.so" <<<"$libs" && grep -q "^libcairo" <<<"$libs" && grep -q "^libpng" <<<"$libs"'
check "a saved picture loads no compound-file or bus module" '! grep -qE "libksx_compound|libksx_bus|libgsf" <<<"$libs"'

# The program alone in a folder, with the run-time files and its own libraries but no modules.
mkdir -p "$work/alone" "$work/nomodules"
cp "$program" "$work/alone/"
for f in "$bin"/*; do
  case "$(basename "$f")" in
    libksx_draw.so | libksx_compound.so | libksx_bus.so | "$(basename "$program")") ;;
    *) ln -s "$f" "$work/alone/" ;;
  esac
done
program="$work/alone/$(basename "$program")"
export KSX13_RESOURCES="$work/alone"
session "$work/nomodules" "$picture"
check "without the drawing module the session goes on to its end (status $status)" \
  '[ $status -le 3 ] && grep -q "PRINT C1" "$work/out"'
check "without the drawing module the reason is given" \
  'grep -q "The drawing module cannot be loaded: libksx_draw.so is not installed beside the program" "$work/err"'
check "without the drawing module no picture is written" '[ ! -e "$work/nomodules/plot.PNG" ]'
mkdir -p "$work/nocompound"
session "$work/nocompound" 'SET C1\n1 2\nEND\nSAVE "sheet"\nPRINT C1\nSTOP\n'
check "without the compound-file module the save fails and the session goes on (status $status)" \
  '[ $status -eq 3 ] && grep -q "Command canceled" "$work/out" && grep -q "PRINT C1" "$work/out"'
check "without the compound-file module the reason is given" \
  'grep -q "The compound-file module cannot be loaded: libksx_compound.so is not installed" "$work/err"'
check "without the compound-file module the save says it failed, not that the worksheet is missing" \
  'grep -q "Error attempting to save worksheet" "$work/out" && ! grep -q "does not exist" "$work/out"'
check "without the compound-file module nothing is left behind" '[ -z "$(ls -A "$work/nocompound")" ]'

if [ $failures -ne 0 ]; then
  echo "--- output"; cat "$work/out"; echo "--- errors"; cat "$work/err"
fi
exit $((failures != 0))
