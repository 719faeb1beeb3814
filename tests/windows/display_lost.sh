#!/bin/sh
# display_lost.sh PROGRAM: the program's display goes away under an open session (the X server
# ends, as when a remote session drops). The program ends with status 1, without an abort, and
# says on standard error that the connection broke.
set -u
program=$1
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/config"
mkdir -m 700 "$work/runtime"
# A server of the test's own (its number as with_virtual_display.sh finds one), to be ended here.
number=$(( 200 + $(od -An -N2 -tu2 /dev/urandom) % 5000 ))
tries=0
while :; do
  rm -f "$work/display"
  mkfifo "$work/display"
  Xvfb ":$number" -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset -extension GLX \
    3>"$work/display" 2>"$work/server.log" &
  server=$!
  display=$(timeout 20 head -n 1 "$work/display" || true)
  [ -n "$display" ] && break
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  tries=$((tries + 1))
  if [ "$tries" -ge 50 ]; then
    echo "--- no virtual display could be started:"
    cat "$work/server.log"
    exit 1
  fi
  number=$((number + 1))
done
(cd "$work" && DISPLAY=":$display" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  LC_ALL=C timeout 60 "$program" < /dev/null > "$work/out.txt" 2> "$work/stderr.txt"
 echo $? > "$work/status") &
# The session's main window is shown before the server goes.
shown=0
for _ in $(seq 1 300); do
  if DISPLAY=":$display" xwininfo -root -tree 2>/dev/null | grep -q '"KESTRIX'; then
    shown=1
    break
  fi
  sleep 0.1
done
if [ "$shown" -ne 1 ]; then
  echo "--- the main window did not appear; standard error:"
  cat "$work/stderr.txt"
  exit 1
fi
kill "$server"
wait "$server" 2>/dev/null
server=
for _ in $(seq 1 300); do
  [ -s "$work/status" ] && break
  sleep 0.1
done
status=$(cat "$work/status" 2>/dev/null || echo none)
if [ "$status" != 1 ]; then
  echo "--- the program ended with status $status, not 1; standard error:"
  cat "$work/stderr.txt"
  exit 1
fi
if grep -qi 'double free\|corruption\|abort' "$work/stderr.txt"; then
  echo "--- the program aborted:"
  cat "$work/stderr.txt"
  exit 1
fi
echo "the display went away: the program ended with status 1"
