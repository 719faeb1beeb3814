#!/usr/bin/env bash
# One rule for files the user made read-only (chmod 444): every save form refuses to replace one,
# as an error of the script, and the file keeps its contents. Run as a user that permissions stop:
# the test's own user, or, under root, nobody (setpriv); skipped (77) when neither can be had.
#   read_only_files.sh PROGRAM
set -u
program=$1
as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv > /dev/null || { echo "root without setpriv: skipped"; exit 77; }
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
mkdir -m 777 "$work/files"
cd "$work/files"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
while IFS='|' read -r what file line1 line2; do
  lines=("$line1")
  [ -n "$line2" ] && lines+=("$line2")
  printf 'old\n' > "$file"
  chmod 444 "$file"
  status=0
  printf '%s\n' "SET C1" "1 2 3" "END" "PLOT C1*C1" "${lines[@]}" "STOP" |
    "${as_user[@]}" env HOME="$work/files" XDG_CONFIG_HOME="$work/files/config" "$program" --console \
    > "$work/out" 2>&1 || status=$?
  [ "$status" = 3 ] || fail "$what over a read-only file ended with status $status: $(tail -4 "$work/out")"
  grep -qx old "$file" || fail "$what replaced the read-only file"
  rm -f "$file"
done <<'CASES'
SAVE|old.KSW|SAVE 'old'|
SAVE PORTABLE|old.KSP|SAVE 'old';|PORTABLE.
SAVE PROJECT|old.KPJ|SAVE 'old';|PROJECT.
WSAVE|old.csv|WSAVE 'old.csv'|
WRITE|old.dat|WRITE 'old.dat' C1|
GSAVE|old.KSG|GSAVE 'old.KSG'|
CASES
if [ $fails -ne 0 ]; then
  exit 1
fi
echo "saves over read-only files: all checks passed"
