#!/bin/sh
# with_start_bus.sh PEER COMMAND [ARGUMENT]...: runs COMMAND on a private session bus whose only
# service directory holds one service file, which starts the peer program serving "PEERX"
# (tests/support/dde_peer.cpp) when a program asks the bus for it. The peer's path is also given
# to the command as KSX_DDE_PEER (for server program files that a test picks in the finder).
set -eu
peer=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The peer, built into tests/, finds the bus module with the run-time files that KSX13_RESOURCES
# names, which the window session does not pass on to what it starts: the peer is started through
# a script that names them.
if [ -n "${KSX13_RESOURCES:-}" ]; then
  printf '#!/bin/sh\nKSX13_RESOURCES="%s" exec "%s" "$@"\n' "$KSX13_RESOURCES" "$peer" > "$work/peer"
  chmod +x "$work/peer"
  peer=$work/peer
fi
KSX_DDE_PEER=$peer
export KSX_DDE_PEER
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
Exec=/bin/sh -c 'exec $peer server PEERX > /dev/null 2>&1'
SVC
status=0
# The started peers (PEERX from the bus, PEERV from a file picked in the finder) are told to leave
# when the command has ended (else they would outlive the run).
dbus-run-session --config-file="$work/bus.conf" -- sh -c '"$@"; status=$?
  for name in PEERX PEERV; do
    gdbus call --session --dest org.kestrix.Dde.$name --object-path /org/kestrix/Dde \
      --method org.kestrix.Dde.Execute System QUIT > /dev/null 2>&1
  done
  exit $status' sh "$@" || status=$?
exit $status
