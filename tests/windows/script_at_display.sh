#!/bin/sh
# script_at_display.sh PROGRAM: a script on standard input (a redirected file, a pipe) runs at
# the console although a display is there: its output goes to standard output and the program
# ends with the script's status, opening no window.
set -eu
program=$1
case $0 in
*/*) here=${0%/*} ;;
*) here=. ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"
mkdir -m 700 "$work/runtime"
printf '%s\n' 'SET C1' '1 2 3' 'END' 'PRINT C1' 'STOP' > "$work/job.ksx"
for how in file pipe; do
  status=0
  if [ "$how" = file ]; then
    (cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C \
      timeout 30 "$here/with_virtual_display.sh" 800x600 "$program" < "$work/job.ksx" > "$work/out.txt" \
      2> "$work/stderr.txt") || status=$?
  else
    (cd "$work" && cat job.ksx | XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C \
      timeout 30 "$here/with_virtual_display.sh" 800x600 "$program" > "$work/out.txt" \
      2> "$work/stderr.txt") || status=$?
  fi
  if [ "$status" -ne 0 ]; then
    echo "--- $how: the run ended with status $status, not 0; standard error:"
    cat "$work/stderr.txt"
    exit 1
  fi
  if ! grep -qxF '   1   2   3' "$work/out.txt" || ! grep -qxF 'KSX > STOP' "$work/out.txt"; then
    echo "--- $how: the script's output is not on standard output:"
    cat "$work/out.txt"
    exit 1
  fi
done
