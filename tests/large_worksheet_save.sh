#!/usr/bin/env bash
# A worksheet of more than 2 GB (three columns of 90,000,000 rows) is saved in the large form of
# the compound file (4096-byte sectors) over a file saved before, and a new process reads it back
# whole: the sums and counts of its columns are those saved. It needs about 5 GB of memory, 2.2 GB
# of disk and a few minutes, so it runs only when KSX_LARGE_TESTS=1 is set; otherwise it is
# skipped (status 77).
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
summary=("SUM C1" "SUM C2" "SUM C3" "N C3" "NMISS C3")
printf '%s\n' "SET C1" "1 2 3" "END" "SAVE 'big'" "RANDOM 90000000 C1-C3" "${summary[@]}" "SAVE 'big';" \
  "REPLACE." "STOP" |
  XDG_CONFIG_HOME="$work/config" "$program" --console > out 2>&1
status=$?
[ "$status" = 0 ] || fail "the session ended with status $status: $(tail -8 out)"
grep -q "Existing file replaced" out || fail "the save did not replace the file: $(tail -8 out)"
ls TMP* ./*.ksxnew-* >/dev/null 2>&1 && fail "temporary files were left: $(ls)"
size=$(stat -c %s big.KSW)
[ "$size" -gt 2160000000 ] || fail "the file holds $size bytes"
# 4096-byte sectors: the header's sector shift is 12.
[ "$(od -An -tu2 -j30 -N2 big.KSW | tr -d ' ')" = 12 ] || fail "the file is not of the large form"
printf '%s\n' "RETRIEVE 'big'" "${summary[@]}" "STOP" |
  XDG_CONFIG_HOME="$work/config" "$program" --console > back 2>&1
saved=$(grep -E "^ +(Sum|Number) of .* = " out)
read=$(grep -E "^ +(Sum|Number) of .* = " back)
[ -n "$saved" ] || fail "no sums were printed: $(tail -20 out)"
[ "$saved" = "$read" ] || fail "the worksheet read back differs: saved [$saved] read [$read]"
if [ $fails -ne 0 ]; then
  exit 1
fi
echo "a worksheet over 2 GB: saved in the large form and read back whole"
