#!/usr/bin/env bash
# The save question of RESTART at a terminal (a tmux pane): answered No, the session restarts
# with a new, empty project, and STOP then leaves without asking again. Skipped (77) without tmux.
set -u
program="$1"
command -v tmux >/dev/null || exit 77
dir=$(mktemp -d)
socket="ksx-restart-question-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$dir"; }
trap cleanup EXIT
mkdir -p "$dir/config"
tmux -L "$socket" new-session -d -x 120 -y 50 -c "$dir" \
  "env XDG_CONFIG_HOME='$dir/config' KSX13_RESOURCES='${KSX13_RESOURCES:-}' '$program' --console; echo \"EXIT=\$?\" > '$dir/status'; sleep 60"
failures=0
check() { # description, condition
  if ! eval "$2"; then echo "FAILED: $1"; failures=$((failures + 1)); fi
}
# Waits until the pane's last line starts with $1 (at most 10 s).
wait_for() {
  for _ in $(seq 100); do
    last=$(tmux -L "$socket" capture-pane -p | grep -v '^$' | tail -1)
    [[ "$last" == "$1"* ]] && return 0
    sleep 0.1
  done
  echo "no line '$1'; the pane:"; tmux -L "$socket" capture-pane -p
  return 1
}
type_after() { # what the last line starts with, the text typed
  wait_for "$1" && tmux -L "$socket" send-keys -l "$2" && tmux -L "$socket" send-keys Enter
}
type_after "KSX >" "SET C1"
type_after "DATA>" "1 2"
type_after "DATA>" "END"
type_after "KSX >" "RESTART"
type_after "Save changes" "n"
type_after "KSX >" "STOP"
for _ in $(seq 100); do [ -s "$dir/status" ] && break; sleep 0.1; done
pane=$(tmux -L "$socket" capture-pane -p -S -100)
check "the session ended with status 0" '[ "$(cat "$dir/status" 2>/dev/null)" = "EXIT=0" ]'
check "RESTART asked once and STOP asked nothing" '[ "$(grep -c "Save changes" <<< "$pane")" = 1 ]'
check "the session restarted" '[ "$(grep -c "^Welcome to Kestrix" <<< "$pane")" = 2 ]'
[ $failures -gt 0 ] && echo "$pane"
exit $((failures > 0))
