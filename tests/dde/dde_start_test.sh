#!/usr/bin/env bash
# Starting a server program that is not running. Runs its own session bus whose only service
# directory holds one service file, for the peer program (tests/support/dde_peer.cpp) serving
# "PEERX": the bus starts nothing else, and the program never starts anything the bus does not name.
#   dde_start_test.sh PROGRAM PEER
set -u
program=$1
peer=$2
if [ -z "${KSX_START_TEST_WORK:-}" ]; then
  work=$(mktemp -d)
  mkdir -p "$work/services"
  cat > "$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$work</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  cat > "$work/services/org.kestrix.Dde.PEERX.service" <<SVC
[D-BUS Service]
Name=org.kestrix.Dde.PEERX
Exec=/bin/sh -c 'touch $work/started; exec $peer server PEERX > $work/peer.out 2>&1'
SVC
  # A configured program that ends at once, without taking its name.
  printf '[D-BUS Service]\nName=org.kestrix.Dde.PEERY\nExec=/bin/false\n' > "$work/services/org.kestrix.Dde.PEERY.service"
  KSX_START_TEST_WORK=$work dbus-run-session --config-file="$work/bus.conf" -- "$0" "$@"
  rc=$?
  rm -rf "$work"
  exit $rc
fi
work=$KSX_START_TEST_WORK
trap 'exec 3>&- 2>/dev/null; kill $(jobs -p) 2>/dev/null' EXIT
cd "$work"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
expect_eq() { [ "$2" == "$3" ] || fail "$1: got [$2], wanted [$3]"; }

mkfifo in
XDG_CONFIG_HOME="$work/config" "$program" --console < in > out 2>&1 &
exec 3> in
type_line() { echo "$*" >&3; }
wait_for() {
  for _ in $(seq 1 300); do tr -s ' \n' ' ' < out | grep -qF -- "$1" && return 0; sleep 0.1; done
  fail "the session never showed: $1"; return 1
}
gdbus wait --session --timeout 20 org.kestrix.Dde.KESTRIX || fail "the program does not serve its name"

# At the console nobody answers the offer: nothing is asked, nothing started, the session says why.
type_line "XDGE 'PEERX' 'SHEET' 'PRICE'"
wait_for "The server PEERX (topic SHEET) is not running. The session bus can"
wait_for "DDE Error encountered while trying to connect"
[ -e started ] && fail "the console started the server program unasked"
# A server the bus knows no program for: no offer, no note, only the connection error.
type_line "XDGE 'NOSUCH' 'SHEET' 'PRICE'"
sleep 1
grep -q "The server NOSUCH" out && fail "an offer was made for a server nothing can start"

# A server that takes calls but never answers: the transaction ends at the time-out of the
# settings ("ConnectTimeOut" of section "Links"), read at each use, and the session names it.
mkdir -p config/kestrix
printf '[Links]\nConnectTimeOut=400\n' > config/kestrix/KSX13.INI
"$peer" silent PEERZ > silent.out 2>&1 &
for _ in $(seq 1 100); do grep -q serving silent.out && break; sleep 0.1; done
type_line "XDGE 'PEERZ' 'SHEET' 'PRICE'"
wait_for "The server PEERZ did not answer within 400 milliseconds"
rm config/kestrix/KSX13.INI

# The bus's starting, as the program uses it once a person agrees.
expect_eq "unknown server" "$("$peer" start NOSUCH)" $'can start: no\nstart: no conversation'
expect_eq "a program that fails" "$("$peer" start PEERY)" $'can start: yes\nstart: failed'
expect_eq "configured server" "$("$peer" start PEERX)" $'can start: yes\nstart: ok'
[ -e started ] || fail "the configured server program did not run"
expect_eq "the started server serves" \
  "$(gdbus call --session --dest org.kestrix.Dde.PEERX --object-path /org/kestrix/Dde --method org.kestrix.Dde.Request SHEET PRICE 2>&1)" \
  "('1\\t2\\n3\\t4\\n',)"
# Once it runs, the program's link reaches it.
type_line "XDGE 'PEERX' 'SHEET' 'PRICE';"
type_line "REPL C11."
type_line "PRINT C11 C12"
wait_for "C11"
sleep 0.5
grep -qE '^ +1 +1 +2$' out || fail "XDGE did not reach the started server"
gdbus call --session --dest org.kestrix.Dde.PEERX --object-path /org/kestrix/Dde --method org.kestrix.Dde.Execute System QUIT > /dev/null 2>&1
type_line "EXIT"
exec 3>&-
sleep 1
if [ $fails -ne 0 ]; then
  echo "---- session ----"; cat out
  exit 1
fi
echo "start tests passed"
