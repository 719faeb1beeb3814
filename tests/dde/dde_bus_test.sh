#!/usr/bin/env bash
# Links between programs over the session bus, end to end. Run inside a private bus
# (dbus-run-session): the program at its console (commands typed through a pipe that stays open),
# gdbus and dbus-send as other programs, and the peer program (tests/support/dde_peer.cpp).
#   dde_bus_test.sh PROGRAM PEER
set -u
program=$1
peer=$2
work=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null; kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
expect_eq() { [ "$2" == "$3" ] || fail "$1: got [$2], wanted [$3]"; }
# The last command was a session that ended as a script ends: 0, 3 (a command failed; some of the
# commands here fail on purpose) or 4 (its input ended without STOP); not a crash or a signal.
ended() { local s=$?; [ $s -eq 0 ] || [ $s -eq 3 ] || [ $s -eq 4 ]; }

bus=org.kestrix.Dde.KESTRIX
call() { gdbus call --session --dest $bus --object-path /org/kestrix/Dde --method "org.kestrix.Dde.$1" "${@:2}" 2>&1; }
topic='[Untitled]Worksheet 1'

mkfifo in
XDG_CONFIG_HOME="$work/config" "$program" --console < in > out 2>&1 &
pid=$!
exec 3> in
type_line() { echo "$*" >&3; }
# Waits until the session's output holds the text (the console writes as it goes).
wait_for() {
  for _ in $(seq 1 300); do tr -s ' \n' ' ' < out | grep -qF -- "$1" && return 0; sleep 0.1; done
  fail "the session never showed: $1"; return 1
}

type_line "SET C1"; type_line "1 2 3.5"; type_line "END"
type_line "SET C2"; type_line "4 5"; type_line "END"
gdbus wait --session --timeout 20 $bus || fail "the program does not serve its name"

# ---- the program as server ----
expect_eq "System Topics" "$(call Request System Topics)" "('System\\tData\\r\\n',)"
expect_eq "System Formats" "$(call Request system FORMATS)" "('TEXT\\r\\n',)"
expect_eq "one cell" "$(call Request "$topic" r2c1)" "('2.000000000000000\\r\\n',)"
expect_eq "two columns" "$(call Request "$topic" C1:C2)" \
  "('1.000000000000000\\t4.000000000000000\\r\\n2.000000000000000\\t5.000000000000000\\r\\n3.500000000000000\\t*\\r\\n',)"
expect_eq "rows and columns" "$(call Request "$topic" R1C1:R2C2)" \
  "('1.000000000000000\\t4.000000000000000\\r\\n2.000000000000000\\t5.000000000000000\\r\\n',)"
expect_eq "a column holding nothing" "$(call Request "$topic" C9)" "('\\r\\n',)"
case "$(call Request Data C1)" in *NotProcessed*) ;; *) fail "a topic without brackets is served" ;; esac
case "$(call Request '[Untitled]No such sheet' C1)" in *NotProcessed*) ;; *) fail "an unknown worksheet is served" ;; esac
case "$(call Request "$topic" Nothing)" in *NotProcessed*) ;; *) fail "an item that is no range is served" ;; esac

# A poke writes cells as typed values: numbers into C3 and C4, text into C5.
expect_eq "poke numbers" "$(call Poke "$topic" R1C3 $'7\t8\n9\t10\n')" "()"
expect_eq "poke text" "$(call Poke "$topic" R1C5 $'abc\n*\n')" "()"
# An execute runs a session command; its output appears in the session.
expect_eq "execute" "$(call Execute System 'PRINT C1-C5')" "()"
wait_for "Data Display" && wait_for "3.5"
sleep 0.5
grep -qE '^ +1 +1\.0 +4 +7 +8 +abc' out || fail "the poked cells are not in C3 to C5"
case "$(call Execute Nothing 'ERASE C1')" in *NotProcessed*) ;; *) fail "an execute on an unknown topic is taken" ;; esac

# An execute that arrives while the user types a data block waits for the command prompt: the
# block goes on, the user's next data line stays data, and the execute runs after END.
type_line "SET C40"; type_line "1 2"
wait_for "DATA> 1 2"
expect_eq "execute while typing data" "$(call Execute System 'LET K5 = 40')" "()"
sleep 0.5
type_line "3 4"; type_line "END"
wait_for "LET K5 = 40"
type_line "PRINT C40 K5"
wait_for "K5 40"
grep -qE '^ +1 +2 +3 +4$' out || fail "the data block was broken by the execute: $(cat out)"
# An execute that ends inside a command's subcommands is closed: the user's next line is a command.
expect_eq "execute ending in ;" "$(call Execute System 'PRINT C40;')" "()"
sleep 0.5
type_line "LET K6 = 66"
type_line "PRINT K6"
wait_for "K6 66"

# Malformed transactions (wrong argument types) are refused by the transport.
dbus-send --session --print-reply --dest=$bus /org/kestrix/Dde org.kestrix.Dde.Poke int32:1 int32:2 int32:3 \
  > malformed 2>&1 && fail "a malformed poke was accepted"
grep -q "InvalidArgs" malformed || fail "a malformed poke is not answered InvalidArgs: $(cat malformed)"
# Hostile peers: oversized and odd payloads, unknown topics and items.
"$peer" hostile > hostile.out 2>&1
cat > hostile.want <<'EOF'
oversized poke: failed
poke to an unknown worksheet: not processed
poke to the System topic: busy
request of an unknown topic: not processed
request of an unknown item: not processed
request with an empty topic: not processed
request of a range past the columns: not processed
poke of text with control characters: ok
execute on an unknown topic: not processed
empty execute: not processed
poke of one cell far down a column: not processed
poke of one cell at the last row there is: not processed
poke past the columns: not processed
poke running past the columns: not processed
EOF
diff hostile.want hostile.out || fail "hostile transactions"
# The worksheet is unchanged by them (C3 is numeric: the control characters land in C20).
expect_eq "worksheet after hostile peers" "$(call Request "$topic" C1:C5)" \
  "('1.000000000000000\\t4.000000000000000\\t7.000000000000000\\t8.000000000000000\\tabc\\r\\n2.000000000000000\\t5.000000000000000\\t9.000000000000000\\t10.000000000000000\\t*\\r\\n3.500000000000000\\t*\\t*\\t*\\t\\r\\n',)"

# A hot link brings every change of the column, in order, none lost, none twice.
count=${KSX_DDE_HOTLINK_COUNT:-10000}
"$peer" hotlink "$count" > hotlink.out 2>&1 || fail "hot link: $(cat hotlink.out)"

# ---- the program as client ----
"$peer" server PEER > peer.out 2>&1 &
for _ in $(seq 1 100); do grep -q serving peer.out && break; sleep 0.1; done
type_line "XDGE 'PEER' 'SHEET' 'PRICE';"
type_line "REPL C11."
type_line "XDPO 'PEER' 'SHEET' 'PRICE' 1 1 2 2"
type_line "XDEX 'PEER' 'hello there'"
type_line "XDAD 'PEER' 'SHEET' 'PRICE';"
type_line "REPL C13."
type_line "PRINT C11 C12"
wait_for "C11" 
for _ in $(seq 1 100); do grep -q "execute System: hello there" peer.out && break; sleep 0.1; done
grep -qF "poke SHEET PRICE: $count"'.000000000000000\t4.000000000000000\r\n2.000000000000000\t5.000000000000000\r\n' peer.out ||
  fail "the poke did not reach the peer: $(cat peer.out)"
grep -qF 'execute System: hello there' peer.out || fail "the execute did not reach the peer"
# The link follows the peer's updates 110, 120, 130 (replacing C13).
sleep 1
type_line "PRINT C13"
wait_for "C13"
sleep 0.5
grep -qE '^ +1 +1 +2$' out || fail "XDGE did not bring the peer's data into C11 and C12"
grep -A1 '^C13$' out | grep -qE '^ +130$' || fail "the hot link did not follow the peer's updates"
# The peer leaves in the middle of the conversation: the link is disconnected.
type_line "XDEX 'PEER' 'QUIT'"
sleep 1
type_line "XDDE 'PEER' 'SHEET' 'PRICE'"
wait_for "disconnected the link"
type_line "XDGE 'PEER' 'SHEET' 'PRICE'"
wait_for "DDE Error encountered while trying to connect"
type_line "XDRE 'PEER' 'SHEET' 'PRICE'"
type_line "XDGE 'KESTRIX' 'System' 'Nothing'"
wait_for "Specified item not processed by Server for that Topic."
type_line "XDGE 'KESTRIX' 'System'"
wait_for "illegal number of arguments"

# A link of the program's data to itself updates itself without end: the check warns.
type_line "SET C30"; type_line "1"; type_line "END"
type_line "XDAD 'KESTRIX' '$topic' 'C30';"
type_line "REPL C30."
# (The console notes the unasked question when the next command ends.)
sleep 2
type_line "PRINT C30"
wait_for "be a circular reference with your DDE Links."

exec 3>&-
wait $pid; ended || fail "the program did not end normally"

# Links are saved with the worksheet and opened again when a second process retrieves it.
"$peer" server PEER2 > peer2.out 2>&1 &
for _ in $(seq 1 100); do grep -q serving peer2.out && break; sleep 0.1; done
{ echo "XDAD 'PEER2' 'SHEET' 'PRICE';"; echo "REPL C15."; sleep 1; echo "SAVE 'linked'"; sleep 0.5; } |
  XDG_CONFIG_HOME="$work/config" "$program" --console > out1 2>&1; ended || fail "the first process did not end normally"
{ echo "RETRIEVE 'linked'"; sleep 1.5; echo "PRINT C15"; sleep 0.3; } |
  XDG_CONFIG_HOME="$work/config" "$program" --console > out2 2>&1; ended || fail "the second process did not end normally"
expect_eq "advise starts of the saved link" "$(grep -c 'advise start SHEET PRICE' peer2.out)" "2"
# The second process's link brought the peer's updates to its second client (210, 220, 230).
grep -A1 '^C15$' out2 | grep -qE '^ +230$' || fail "the reopened link does not follow the peer: $(cat out2)"
# The same through a project: saved by a third process, retrieved by a fourth (updates 410-430).
{ echo "XDAD 'PEER2' 'SHEET' 'PRICE';"; echo "REPL C15."; sleep 1; echo "SAVE 'linked';"; echo "PROJECT."; sleep 0.5; } |
  XDG_CONFIG_HOME="$work/config" "$program" --console > out4 2>&1; ended || fail "the third process did not end normally"
{ echo "RETRIEVE 'linked';"; echo "PROJECT."; sleep 1.5; echo "PRINT C15"; sleep 0.3; } |
  XDG_CONFIG_HOME="$work/config" "$program" --console > out5 2>&1; ended || fail "the fourth process did not end normally"
grep -A1 '^C15$' out5 | grep -qE '^ +430$' || fail "the link saved in the project does not follow the peer: $(cat out5)"
# A saved link's session commands come from the file, which may come from anyone: retrieved where
# nobody is asked, the link follows its data and its commands do not run.
{ echo "XDAD 'PEER2' 'SHEET' 'PRICE';"; echo "REPL C15;"; echo "COMM 'LET C16 = 99'."; sleep 1; echo "SAVE 'commands'"; sleep 0.5; } |
  XDG_CONFIG_HOME="$work/config" "$program" --console > out6 2>&1; ended || fail "the fifth process did not end normally"
{ echo "RETRIEVE 'commands'"; sleep 1.5; echo "PRINT C15 C16"; sleep 0.3; } |
  XDG_CONFIG_HOME="$work/config" "$program" --console > out7 2>&1; ended || fail "the sixth process did not end normally"
grep -q "PRICE (PRICE) read from the file was opened" out7 || fail "the dropped commands are not noted: $(cat out7)"
grep -q " 99" out7 && fail "a saved link's commands ran unasked: $(cat out7)"
grep -qE '^ +1 +[0-9]+ ' out7 || fail "the link without its commands does not follow the peer: $(cat out7)"
# With external requests ignored in the settings, other programs get nothing and change nothing.
mkdir -p "$work/ignoring/kestrix"
printf '[DDELink]\nExternalRequestDDELinkOpt=1\n' > "$work/ignoring/kestrix/KSX13.INI"
{ sleep 2; echo "PRINT C1"; } | XDG_CONFIG_HOME="$work/ignoring" "$program" --console > out3 2>&1 &
ignoring=$!
gdbus wait --session --timeout 20 $bus || fail "the program ignoring requests does not start"
case "$(call Request System Topics)" in *NotProcessed*) ;; *) fail "a request is served while requests are ignored" ;; esac
case "$(call Execute System 'LET C1 = 5')" in *NotProcessed*) ;; *) fail "an execute is taken while requests are ignored" ;; esac
wait $ignoring
grep -q "LET C1 = 5" out3 && fail "an ignored execute ran: $(cat out3)"

# A process that owns the program's name before it starts: the program says so, serves nothing,
# and sends nothing to that process under the name.
"$peer" server KESTRIX > squatter.out 2>&1 &
for _ in $(seq 1 100); do grep -q serving squatter.out && break; sleep 0.1; done
{ sleep 1; echo "XDEX 'KESTRIX' 'hello'"; echo "XDGE 'KESTRIX' 'SHEET' 'PRICE'"; sleep 0.5; } |
  XDG_CONFIG_HOME="$work/config" "$program" --console > out8 2>&1; ended || fail "the program beside the name's owner did not end normally"
tr -s ' \n*' ' ' < out8 | grep -q "Another program on the session bus already holds the name KESTRIX:" ||
  fail "the taken name is not reported: $(cat out8)"
expect_eq "what the name's owner received" "$(cat squatter.out)" "serving KESTRIX"

# A link to a server that is not on the bus fails its command: the script ends with status 3 and
# the run-time error is an error line, not a note.
printf '%s\n' "XDEXECUTE 'NOSUCHSERVER' 'topic';" "COMMAND 'PRINT K1'." "XDGET 'NOSUCHSERVER' 'topic' 'C1';" \
  "REPLACE C2." "STOP" | XDG_CONFIG_HOME="$work/config" "$program" --console > out9 2>&1
expect_eq "the status of a script whose links cannot be made" "$?" 3
expect_eq "the error lines of links that cannot be made" \
  "$(grep -c '^\* ERROR \* Run-Time Error: DDE Error encountered while trying to connect' out9)" 2

if [ $fails -ne 0 ]; then
  echo "---- session"; cat out; echo "---- peer"; cat peer.out 2>/dev/null
  echo "---- saving and reopening"; cat out1 out2 out4 out5 peer2.out 2>/dev/null
  exit 1
fi
echo "links between programs: all checks passed"
