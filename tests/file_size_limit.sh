#!/usr/bin/env bash
# Saves larger than the process's file-size limit (ulimit -f): each fails with the message of that
# limit (not of a full device), the session goes on (no end by the file-size signal), the script's status says
# that commands failed, and the files saved before stay whole.
#   file_size_limit.sh PROGRAM
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
# A small worksheet first (saved whole), then one of about 3 MB against a limit of 1 MB.
(
  ulimit -f 1024
  printf '%s\n' "SET C1" "1 2 3" "END" "SAVE 'small'" "SAVE 'small';" "PROJECT." \
    "RANDOM 100000 C1-C4" "SAVE 'big'" "SAVE 'big';" "PROJECT." "SAVE 'big';" "PORTABLE." \
    "WSAVE 'flat'" "INFO C1" "STOP" |
    XDG_CONFIG_HOME="$work/config" "$program" --console > out 2>&1
  echo $? > status
)
status=$(cat status)
# The failed saves are errors of their commands: the script ends with status 3.
[ "$status" = 3 ] || fail "the session ended with status $status: $(tail -5 out)"
count=$(grep -c "larger than this process may write (its file-size limit" out)
[ "$count" -ge 3 ] || fail "the failed saves are not reported as past the file-size limit ($count): $(cat out)"
grep -q "There is no space left on the storage device" out && fail "a save past the limit was told as a full device"
grep -q "100000" out || fail "the session did not go on after the failed saves: $(tail -20 out)"
# A WSAVE of a text file past the limit is an error too (not a note): the script alone ends with
# status 3, and the command's message is an error line.
(
  ulimit -f 1024
  printf '%s\n' "RANDOM 100000 C1-C4" "WSAVE 'big.csv'" "STOP" |
    XDG_CONFIG_HOME="$work/config" "$program" --console > wsave.out 2>&1
  echo $? > wsave.status
)
[ "$(cat wsave.status)" = 3 ] || fail "a failed WSAVE ended the script with status $(cat wsave.status): $(cat wsave.out)"
grep -q '^\* ERROR \* Run-Time Error' wsave.out || fail "the failed WSAVE is not an error line: $(cat wsave.out)"
# The files saved before the failures are whole: a new process reads them back.
printf '%s\n' "RETRIEVE 'small'" "PRINT C1" "RETRIEVE 'small';" "PROJECT." "PRINT C1" "STOP" |
  XDG_CONFIG_HOME="$work/config" "$program" --console > back 2>&1
[ "$(grep -cE '^ +1 +2 +3$' back)" = 2 ] || fail "the earlier saves were damaged: $(cat back)"
ls TMP* >/dev/null 2>&1 && fail "temporary files were left: $(ls)"
if [ $fails -ne 0 ]; then
  exit 1
fi
echo "saves past the file-size limit: all checks passed"
