#!/usr/bin/env bash
# The program serves links only to callers of its own Unix user on a local bus: on a TCP bus with
# anonymous authentication (any user of any machine may call) every transaction is refused, and
# on a local bus a caller of another user is refused while the program's own user is served.
# Each bus is a dbus-daemon of the test's own.
#   bus_callers_test.sh PROGRAM
set -u
program=$1
work=$(mktemp -d)
chmod 755 "$work"
trap 'exec 3>&- 2>/dev/null; kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
bus=org.kestrix.Dde.KESTRIX
call() { gdbus call --session --dest $bus --object-path /org/kestrix/Dde --method "org.kestrix.Dde.$1" "${@:2}" 2>&1; }

# Starts a bus of the given listen address and authentication, and the program on it; sets
# DBUS_SESSION_BUS_ADDRESS. $1: a name for its files.
start() {
  cat > "$1.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>$2</listen>
  <auth>$3</auth>
  $4
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  rm -f "$1.address"
  dbus-daemon --config-file="$1.conf" --nofork --print-address=4 4> "$1.address" &
  for _ in $(seq 1 100); do [ -s "$1.address" ] && break; sleep 0.1; done
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$1.address")
  export DBUS_SESSION_BUS_ADDRESS
  rm -f "$1.in"
  mkfifo "$1.in"
  XDG_CONFIG_HOME="$work/config" "$program" --console < "$1.in" > "$1.out" 2>&1 &
  exec 3> "$1.in"
  echo "SET C1" >&3; echo "1 2 3" >&3; echo "END" >&3
}
stop() {
  echo "STOP" >&3
  exec 3>&-
  sleep 0.5
}

# A TCP bus with anonymous authentication: nothing is served.
start tcp "tcp:host=127.0.0.1,port=0" ANONYMOUS "<allow_anonymous/>"
if gdbus wait --session --timeout 20 $bus 2>/dev/null; then
  case "$(call Execute System 'LET K1 = 99')" in *AccessDenied*) ;; *) fail "an execute over TCP was taken" ;; esac
  case "$(call Poke '[Untitled]Worksheet 1' R1C2 '5')" in *AccessDenied*) ;; *) fail "a poke over TCP was taken" ;; esac
  case "$(call Request '[Untitled]Worksheet 1' R1C1)" in *AccessDenied*) ;; *) fail "a request over TCP was served" ;; esac
else
  fail "the program does not serve its name on the TCP bus: $(cat tcp.out)"
fi
stop
grep -q "K1 = 99\|LET K1" tcp.out && fail "the execute over TCP ran: $(cat tcp.out)"

# A local bus: the program's own user is served; another user (when the test may become one) is not.
start local "unix:dir=$work" EXTERNAL ""
gdbus wait --session --timeout 20 $bus || fail "the program does not serve its name on the local bus"
[ "$(call Request '[Untitled]Worksheet 1' R2C1)" = "('2.000000000000000\\r\\n',)" ] ||
  fail "the program's own user is not served: $(call Request '[Untitled]Worksheet 1' R2C1)"
if [ "$(id -u)" = 0 ] && command -v setpriv > /dev/null; then
  other=$(setpriv --reuid=65534 --regid=65534 --clear-groups gdbus call --session --dest $bus \
    --object-path /org/kestrix/Dde --method org.kestrix.Dde.Execute System 'LET K2 = 7' 2>&1)
  case "$other" in *AccessDenied*) ;; *) fail "another user's execute was taken: $other" ;; esac
fi
stop
if [ $fails -ne 0 ]; then
  exit 1
fi
echo "bus callers: all checks passed"
