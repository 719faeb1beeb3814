#!/usr/bin/env bash
# Line editing at a terminal: the program runs in a tmux pane, the keys a person types (arrows,
# Home, End, Backspace, Up for the history, Ctrl+C, function keys the program does not bind) are
# sent to it, and the column must hold exactly what the edited lines say. Skipped (77) without
# tmux or without a line editor library.
set -u
program="$1"
command -v tmux >/dev/null || exit 77
[ -e /usr/lib/x86_64-linux-gnu/libreadline.so.8 ] || ldconfig -p | grep -q 'libreadline.so.8\|libedit.so.2' || exit 77
dir=$(mktemp -d)
socket="ksx-line-editing-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$dir"; }
trap cleanup EXIT
mkdir -p "$dir/config"
tmux -L "$socket" new-session -d -x 120 -y 50 -c "$dir" \
  "trap '' INT; env XDG_CONFIG_HOME='$dir/config' KSX13_RESOURCES='${KSX13_RESOURCES:-}' '$program' --console; echo \"EXIT=\$?\" > '$dir/status'; sleep 60"
failures=0
check() { # description, condition
  if ! eval "$2"; then echo "FAILED: $1"; failures=$((failures + 1)); fi
}
# Waits until the pane's last line is the prompt $1 (at most 10 s).
wait_for_prompt() {
  for _ in $(seq 100); do
    last=$(tmux -L "$socket" capture-pane -p | grep -v '^$' | tail -1)
    [[ "$last" == "$1"* ]] && return 0
    sleep 0.1
  done
  echo "no prompt '$1'; the pane:"; tmux -L "$socket" capture-pane -p
  return 1
}
# Waits until the pane's last line is exactly $1 (trailing blanks aside; at most 10 s).
wait_for_line() {
  for _ in $(seq 100); do
    last=$(tmux -L "$socket" capture-pane -p | grep -v '^$' | tail -1 | sed 's/ *$//')
    [ "$last" = "$1" ] && return 0
    sleep 0.1
  done
  echo "no line '$1'; the pane:"; tmux -L "$socket" capture-pane -p
  return 1
}
type_line() { # prompt, then tmux send-keys arguments (text in -l pieces)
  local prompt="$1"; shift
  wait_for_prompt "$prompt" || return 1
  while [ $# -gt 0 ]; do
    if [ "$1" = "-l" ]; then tmux -L "$socket" send-keys -l "$2"; shift 2
    else tmux -L "$socket" send-keys "$1"; shift; fi
  done
}
type_line "KSX >" -l "SET C1" Enter
# "2 3", Left three times, "1 ", End, " 4": the line reads "1 2 3 4".
type_line "DATA>" -l "2 3" Left Left Left -l "1 " End -l " 4" Enter
# "7 8", Home, "5 6 ", then a mistyped "9" taken back with Backspace at the end.
type_line "DATA>" -l "7 8" Home -l "5 6 " End -l " 9" BSpace BSpace Enter
type_line "DATA>" -l "END" Enter
type_line "KSX >" -l "PRINT C1" Enter
# Up brings back PRINT C1; Enter runs it again.
type_line "KSX >" -l "LET K1 = N(C1)" Enter
type_line "KSX >" Up Up Enter
type_line "KSX >" -l "PRINT K1" Enter
# Ctrl+C drops the half-typed line and shows a new prompt, at "KSX > " and in data lines: the
# next line is not joined to it, and the session goes on.
type_line "KSX >" -l "PRINT garbage"
wait_for_line "KSX > PRINT garbage" && tmux -L "$socket" send-keys C-c
wait_for_line "KSX >"
type_line "KSX >" -l "SET C2" Enter
type_line "DATA>" -l "1 2"
wait_for_line "DATA> 1 2" && tmux -L "$socket" send-keys C-c
wait_for_line "DATA>"
# F5 and F12, which the program does not bind, insert nothing.
type_line "DATA>" -l "3" F5 -l " 4" F12 Enter
type_line "DATA>" -l "END" Enter
type_line "KSX >" -l "PRINT C2" Enter
type_line "KSX >" -l "STOP" Enter
for _ in $(seq 100); do [ -s "$dir/status" ] && break; sleep 0.1; done
pane=$(tmux -L "$socket" capture-pane -p -S -100)
check "the session ended with status 0" '[ "$(cat "$dir/status" 2>/dev/null)" = "EXIT=0" ]'
check "the edited data lines were read as shown" '[[ $pane == *"DATA> 1 2 3 4"* ]] && [[ $pane == *"DATA> 5 6 7 8"* ]]'
check "the column holds exactly what was typed" '[ "$(grep -c "^   1   2   3   4   5   6   7   8$" <<< "$pane")" = 2 ]'
check "no escape sequence reached the session" '[[ $pane != *"^["* ]] && [[ $pane != *"Unknown"* ]] && [[ $pane != *"Invalid"* ]]'
check "N(C1) counts eight values" '[[ $pane == *"K1    8"* ]]'
check "Ctrl+C dropped the half-typed lines" '[[ $pane != *"garbageSET"* ]] && [[ $pane != *"Unrecognized"* ]] && [ "$(grep -c "^   3   4$" <<< "$pane")" = 1 ]'
check "unbound function keys inserted nothing" '[[ $pane != *"~"* ]] && [[ $pane == *"DATA> 3 4"* ]]'
check "the history is kept for the next session" 'grep -q "^PRINT C1$" "$dir/config/kestrix/history"'
[ $failures -gt 0 ] && echo "$pane"
exit $((failures > 0))
