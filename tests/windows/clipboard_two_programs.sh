#!/bin/sh
# The clipboard between two running programs on one display: one copies text with a link beside
# it (the type "application/x-kestrix-link") and keeps running, the other reads both.
# Run on a virtual display (with_virtual_display.sh).   clipboard_two_programs.sh PEER MODULE
set -u
peer=$1
module=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# put MODE ARGS...: starts the owner of the clipboard and waits until it has put its data.
put() {
  "$peer" "$module" "$@" > "$work/owner" 2>&1 &
  owner=$!
  for _ in $(seq 1 300); do grep -q '^put$' "$work/owner" && return 0; sleep 0.1; done
  fail "the owner never put its data: $(cat "$work/owner")"
}
# got EXPECTED: reads the clipboard; on a loaded machine the owner may answer a read too late for
# the desktop's time limit, so a read that differs is tried again a few times before it counts.
got() {
  for _ in 1 2 3 4 5; do
    result=$("$peer" "$module" get 2>/dev/null)
    [ "$result" = "$1" ] && return 0
    sleep 1
  done
}
stop() { kill "$owner" 2>/dev/null; wait "$owner" 2>/dev/null; }

put put "1.5	2" KESTRIX "[Untitled]Worksheet 1" R1C1:R1C2 20
expected=$(printf 'link: KESTRIX|[Untitled]Worksheet 1|R1C1:R1C2|\ntext: 1.5\t2')
got "$expected"
[ "$result" = "$expected" ] || fail "the link did not travel: got [$result]"
stop

# Text alone carries no link; a link longer than any link is refused, its text still taken.
put puttext "plain" 20
got "$(printf 'no link\ntext: plain')"
[ "$result" = "$(printf 'no link\ntext: plain')" ] || fail "text alone: got [$result]"
stop
put putlong "long" 20
got "$(printf 'no link\ntext: long')"
[ "$result" = "$(printf 'no link\ntext: long')" ] || fail "oversized link: got [$result]"
stop

[ $fails -eq 0 ] && echo "clipboard tests passed"
[ $fails -eq 0 ]
