#!/bin/sh
# with_virtual_display.sh WIDTHxHEIGHT COMMAND [ARGUMENT]...: runs COMMAND on a virtual display of
# its own (Xvfb, 24-bit colour) and ends with COMMAND's status. Many runs may start at once (the
# tests run in parallel, other programs on the machine may hold displays): each tries display
# numbers from a random start, the server's own lock file decides which run gets a number (a
# server that finds its number taken ends at once, and the next number is tried), and the server
# says when it accepts connections (-displayfd) before COMMAND starts. The server does not reset
# when its last client leaves (-noreset): the program probes the display with a connection of its
# own before the window toolkit connects, and a reset in between refuses the toolkit. The server
# starts without its OpenGL extension (-extension GLX): the windows are drawn in software, and
# loading the OpenGL drivers was about half of each server's start-up.
set -eu
size=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# (The blanks od puts before the number are blanks in the arithmetic, so no tr is needed.)
number=$(( 200 + $(od -An -N2 -tu2 /dev/urandom) % 5000 ))
tries=0
while :; do
  rm -f "$dir/display"
  mkfifo "$dir/display"
  Xvfb ":$number" -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset -extension GLX \
    3>"$dir/display" 2>"$dir/server.log" &
  server=$!
  # A server that has not said its number within 20 seconds is given up (ended) and the next
  # number tried, as one that found its number taken.
  display=$(timeout 20 head -n 1 "$dir/display" || true)
  [ -n "$display" ] && break
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  tries=$((tries + 1))
  if [ "$tries" -ge 50 ]; then
    echo "--- no virtual display could be started:" >&2
    cat "$dir/server.log" >&2
    exit 1
  fi
  number=$((number + 1))
done
status=0
DISPLAY=":$display" "$@" || status=$?
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true
exit "$status"
