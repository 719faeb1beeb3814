#!/usr/bin/env bash
# Names of things that are not files, given where a file is read to its end: a named pipe (whose
# open waits for a writer), devices that never end (/dev/urandom, /dev/zero) and a folder. TYPE,
# EXECUTE and a macro call refuse each at once with an error line; the session goes on and the
# script ends with status 3.
#   endless_inputs.sh PROGRAM
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkfifo pipe.csv pipe.MTB pipe.MAC
mkdir folder folder.KSX
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
while IFS='|' read -r what line; do
  status=0
  printf '%s\n' "$line" "LET K1 = 7" "PRINT K1" "STOP" |
    XDG_CONFIG_HOME="$work/config" timeout 20 "$program" --console > out 2>&1 || status=$?
  [ "$status" = 3 ] || fail "$what ended with status $status: $(tail -5 out)"
  grep -q "^\* ERROR \* File or device cannot be read from" out || fail "$what is not refused: $(tail -5 out)"
  grep -q "^K1 *7" out || fail "the session did not go on after $what: $(tail -5 out)"
done <<'CASES'
TYPE on a named pipe|TYPE 'pipe.csv'
TYPE on /dev/urandom|TYPE '/dev/urandom'
TYPE on /dev/zero|TYPE '/dev/zero'
TYPE on a folder|TYPE 'folder'
EXECUTE on a named pipe|EXECUTE 'pipe.MTB'
EXECUTE on a folder|EXECUTE 'folder'
a macro on a named pipe|%pipe
CASES
if [ $fails -ne 0 ]; then
  exit 1
fi
echo "inputs without an end: all checks passed"
