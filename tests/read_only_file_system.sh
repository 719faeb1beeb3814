#!/usr/bin/env bash
# Saves onto a read-only file system (a tmpfs mounted in a user namespace of our own, then made
# read-only): the files there are writable by their mode, but nothing can be written. Every save
# form fails with its message, the old files stay as they were, and each script ends with status
# 3 (a command reported an error), never 0.
#   read_only_file_system.sh PROGRAM
# Without user namespaces (some containers and CI machines) the test is skipped (status 77).
set -u
program=$1
if [ "${KSX_IN_NAMESPACE:-}" != 1 ]; then
  if ! unshare -rm true 2>/dev/null; then
    echo "user namespaces are not available: skipped"
    exit 77
  fi
  KSX_IN_NAMESPACE=1 exec unshare -rm "$0" "$@"
fi
work=$(mktemp -d)
trap 'cd /; umount "$work/ro" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
mkdir ro
mount -t tmpfs none ro || { echo "no tmpfs in the namespace: skipped"; exit 77; }
cd ro
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
run() { XDG_CONFIG_HOME="$work/config" "$program" --console > "$work/out" 2>&1; echo $?; }
status=$(printf '%s\n' "SET C1" "1 2 3" "END" "SAVE 'old'" "SAVE 'old';" "PORTABLE." "SAVE 'old';" \
  "PROJECT." "SAVE 'flat';" "DOUBLE." "WSAVE 'old.csv'" "WRITE 'old.dat' C1" "STOP" | run)
[ "$status" = 0 ] || fail "the first saves ended with status $status: $(cat "$work/out")"
sums=$(md5sum ./* | sort)
mount -o remount,ro . || { echo "the tmpfs cannot be made read-only: skipped"; exit 77; }
while IFS='|' read -r what line1 line2; do
  lines=("$line1")
  [ -n "$line2" ] && lines+=("$line2")
  status=$(printf '%s\n' "SET C1" "4 5" "END" "${lines[@]}" "STOP" | run)
  [ "$status" = 3 ] || fail "$what over an existing file ended with status $status: $(tail -4 "$work/out")"
  grep -q '^\* ERROR \*' "$work/out" || fail "$what: the failure is not an error line: $(tail -4 "$work/out")"
done <<'CASES'
SAVE|SAVE 'old'|
SAVE PORTABLE|SAVE 'old';|PORTABLE.
SAVE PROJECT|SAVE 'old';|PROJECT.
SAVE DOUBLE|SAVE 'flat';|DOUBLE.
WSAVE|WSAVE 'old.csv'|
WRITE|WRITE 'old.dat' C1|
new SAVE|SAVE 'new'|
new SAVE PROJECT|SAVE 'new';|PROJECT.
new WSAVE|WSAVE 'new.csv'|
new WRITE|WRITE 'new.dat' C1|
CASES
[ "$(md5sum ./* | sort)" = "$sums" ] || fail "the files changed: $(ls -la)"
if [ $fails -ne 0 ]; then
  exit 1
fi
echo "saves onto a read-only file system: all checks passed"
