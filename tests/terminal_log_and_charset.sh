#!/usr/bin/env bash
# The console at a terminal whose output goes elsewhere, and at terminals that are not UTF-8.
# - With the keyboard at a terminal (a tmux pane) and standard output sent to a log (a file, or a
#   pipe to tee), the line is edited on the terminal and the log gets what the session writes
#   without one: the prompts and the lines as typed, no control sequence of the editor, no
#   Backspace; through tee the terminal shows each line once.
# - Under LC_ALL=C the session writes ASCII (the header rule's dashes as "-").
# - Under a Latin-1 locale (made here with localedef) the session writes Latin-1 and Backspace
#   takes back a whole non-ASCII character (a pseudo-terminal from Python's pty module).
# Skipped (77) without tmux or without a line editor library.
set -u
program="$1"
command -v tmux >/dev/null || exit 77
[ -e /usr/lib/x86_64-linux-gnu/libreadline.so.8 ] || ldconfig -p | grep -q 'libreadline.so.8\|libedit.so.2' || exit 77
dir=$(mktemp -d)
socket="ksx-log-charset-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$dir"; }
trap cleanup EXIT
mkdir -p "$dir/config"
failures=0
check() { # description, condition
  if ! eval "$2"; then echo "FAILED: $1"; failures=$((failures + 1)); fi
}
wait_for_prompt() { # the pane's last line is the prompt $1 and nothing typed yet (at most 10 s)
  for _ in $(seq 100); do
    last=$(tmux -L "$socket" capture-pane -p -t "$window" | grep -v '^$' | tail -1 | sed 's/ *$//')
    [ "$last" = "$1" ] && return 0
    sleep 0.1
  done
  echo "no prompt '$1'; the pane:"; tmux -L "$socket" capture-pane -p -t "$window"
  return 1
}
type_line() { # prompt, then tmux send-keys arguments (text in -l pieces)
  local prompt="$1"; shift
  wait_for_prompt "$prompt" || return 1
  while [ $# -gt 0 ]; do
    if [ "$1" = "-l" ]; then tmux -L "$socket" send-keys -t "$window" -l "$2"; shift 2
    else tmux -L "$socket" send-keys -t "$window" "$1"; shift; fi
  done
}
run_env="env LC_ALL=C XDG_CONFIG_HOME='$dir/config' KSX13_RESOURCES='${KSX13_RESOURCES:-}'"

# The log.
window=log
tmux -L "$socket" new-session -d -s log -x 120 -y 40 -c "$dir" \
  "$run_env '$program' --console > '$dir/log.txt'; echo \"EXIT=\$?\" > '$dir/log.status'; sleep 60"
type_line "KSX >" -l "SET C1" Enter
type_line "DATA>" -l "1 2" BSpace -l "5" Enter
type_line "DATA>" -l "END" Enter
type_line "KSX >" -l "PRINT C1" Enter
type_line "KSX >" -l "STOP" Enter
for _ in $(seq 100); do [ -s "$dir/log.status" ] && break; sleep 0.1; done
pane=$(tmux -L "$socket" capture-pane -p -t log)
log=$(cat "$dir/log.txt")
check "the session with a log ended with status 0" '[ "$(cat "$dir/log.status" 2>/dev/null)" = "EXIT=0" ]'
check "the terminal showed the prompts and the lines typed" '[[ $pane == *"KSX > SET C1"* ]] && [[ $pane == *"DATA> 1 5"* ]]'
check "the log holds the prompts with the lines as typed" 'grep -qx "KSX > SET C1" <<< "$log" && grep -qx "DATA> 1 5" <<< "$log" && grep -qx "   1   5" <<< "$log"'
check "the log holds no control sequence and no Backspace" '! grep -q $'"'"'[\x01-\x08\x0b-\x1f]'"'"' "$dir/log.txt"'
check "the log holds each prompt once" '[ "$(grep -c "KSX > " "$dir/log.txt")" = 3 ]'

# The log through tee, which shows the output on the terminal too: each line typed shows once,
# in its place, and the log is clean.
window=tee
tmux -L "$socket" new-session -d -s tee -x 120 -y 40 -c "$dir" \
  "$run_env '$program' --console | tee '$dir/tee.txt'; sleep 60"
type_line "KSX >" -l "SET C1" Enter
type_line "DATA>" -l "1 2" BSpace -l "5" Enter
type_line "DATA>" -l "END" Enter
type_line "KSX >" -l "PRINT C1" Enter
type_line "KSX >" -l "STOP" Enter
for _ in $(seq 50); do grep -q "KSX > STOP" "$dir/tee.txt" 2>/dev/null && break; sleep 0.1; done
sleep 0.3
pane=$(tmux -L "$socket" capture-pane -p -t tee | grep -v '^$')
check "through tee the terminal shows the session once, in order" '[ "$(sed -n 3,7p <<< "$pane" | tr "\n" "|")" = "KSX > SET C1|DATA> 1 5|DATA> END|KSX > PRINT C1|Data Display|" ]'
check "through tee the log holds no control sequence" 'grep -qx "DATA> 1 5" "$dir/tee.txt" && ! grep -q $'"'"'[\x01-\x08\x0b-\x1f]'"'"' "$dir/tee.txt"'

# A terminal in the C locale.
window=ascii
tmux -L "$socket" new-session -d -s ascii -x 120 -y 40 -c "$dir" "$run_env '$program' --console; sleep 60"
type_line "KSX >" -l "STOP" Enter
sleep 0.3
rule=$(tmux -L "$socket" capture-pane -p -t ascii | grep -v '^$' | head -1)
check "under LC_ALL=C the header rule is ASCII (got: $rule)" '[[ $rule == "-----   "*"   -----"* ]] && [[ $rule != *$'"'"'\xe2'"'"'* ]] && [[ $rule != *"â"* ]]'

# A Latin-1 terminal: the bytes written and typed are Latin-1.
if [ -x /usr/bin/python3 ] && mkdir -p "$dir/locales" &&
   localedef -i de_DE -f ISO-8859-1 "$dir/locales/de_DE.ISO-8859-1" >/dev/null 2>&1; then
  out=$(LOCPATH="$dir/locales" LC_ALL=de_DE.ISO-8859-1 INPUTRC=/dev/null XDG_CONFIG_HOME="$dir/config" \
        /usr/bin/python3 - "$program" <<'PY'
import os, pty, select, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], "--console"])
out = b""
def take(until, start):
    global out
    end = time.time() + 10
    while until not in out[start:] and time.time() < end:
        if select.select([fd], [], [], 0.1)[0]:
            try:
                out += os.read(fd, 65536)
            except OSError:
                return
# Each line is typed after its prompt (the editor's on the terminal); a Backspace (DEL) takes
# back the e acute before it.
start = 0
for line in [b"NAME C1 'M\xfcnze'", b"NAME C2 'x\xe9\x7fy'", b"SET C1", b"1 2", b"END", b"PRINT C1 C2", b"STOP"]:
    take(b"> ", start)
    time.sleep(0.1)
    start = len(out)
    os.write(fd, line + b"\r")
    take(b"\n", start)
    start = len(out)
take(b"\n", start)
os.waitpid(pid, 0)
sys.stdout.buffer.write(out.replace(b"\r", b""))
PY
)
  [ -n "${KSX_DEBUG:-}" ] && printf "%s" "$out" | cat -A | tail -20
  check "under Latin-1 a name is written in Latin-1" '[[ $out == *"Row  M"$'"'"'\xfc'"'"'"nze  xy"* ]]'
  check "under Latin-1 the header rule is written with dashes" '[[ $out == *"-----   "* ]] && [[ $out != *$'"'"'\xe2\x80\x94'"'"'* ]]'
else
  echo "no Latin-1 locale could be made (localedef): the Latin-1 terminal is not tried"
fi
[ $failures -gt 0 ] && { echo "$pane"; cat -A "$dir/log.txt"; }
exit $((failures > 0))
