#!/usr/bin/env bash
# A worksheet of more than 2 GB (three columns of 90,000,000 rows) is too large for a worksheet
# file: SAVE refuses it at once, naming the limit, writes nothing and leaves the file saved before
# as it was; the script ends with status 3. It needs more than 2 GB of memory and a minute, so it
# runs only when KSX_LARGE_TESTS=1 is set; otherwise it is skipped (status 77).
#   large_worksheet_save.sh PROGRAM
set -u
program=$1
if [ "${KSX_LARGE_TESTS:-0}" != 1 ]; then
  echo "skipped: set KSX_LARGE_TESTS=1 to run it"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
printf '%s\n' "SET C1" "1 2 3" "END" "SAVE 'big'" "RANDOM 90000000 C1-C3" "SAVE 'big';" "REPLACE." "STOP" |
  XDG_CONFIG_HOME="$work/config" "$program" --console > out 2>&1
status=$?
[ "$status" = 3 ] || fail "the session ended with status $status: $(tail -5 out)"
# The message as one line, its continuation marks taken out.
said=$(sed 's/^ *\* //' out | tr '\n' ' ' | tr -s ' ')
echo "$said" | grep -q "The worksheet was not saved: its data take 2,160,000,[0-9]* bytes, more than the" ||
  fail "the refusal does not say why: $(tail -8 out)"
echo "$said" | grep -q "2,147,483,647 bytes a worksheet file holds" || fail "the refusal does not name the limit"
grep -q "no space left" out && fail "a full device was reported: $(tail -8 out)"
ls TMP* >/dev/null 2>&1 && fail "temporary files were left: $(ls)"
# The file saved before is whole.
printf '%s\n' "RETRIEVE 'big'" "PRINT C1" "STOP" |
  XDG_CONFIG_HOME="$work/config" "$program" --console > back 2>&1
grep -qE '^ +1 +2 +3$' back || fail "the file saved before was damaged: $(cat back)"
if [ $fails -ne 0 ]; then
  exit 1
fi
echo "a worksheet over 2 GB: refused before writing, the old file kept"
