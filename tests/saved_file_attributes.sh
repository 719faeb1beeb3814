#!/usr/bin/env bash
# A save over a file keeps what the user set on it: a private file (chmod 600) stays private and
# keeps its group, and a symbolic link under the name stays a link whose file takes the new
# contents (also a link into another folder), for every form that replaces a file.
#   saved_file_attributes.sh PROGRAM
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
run() { XDG_CONFIG_HOME="$work/config" "$program" --console > "$work/out" 2>&1; echo $?; }
# A group of the user's other than the one new files get, if there is one (root may give any).
group=
for g in $(id -G); do [ "$g" != "$(id -g)" ] && group=$g && break; done
[ -z "$group" ] && [ "$(id -u)" = 0 ] && group=$(getent group daemon | cut -d: -f3)
mkdir elsewhere
while IFS='|' read -r what file line1 line2; do
  lines=("$line1")
  [ -n "$line2" ] && lines+=("$line2")
  # A private file of another group.
  printf 'old\n' > "$file"
  chmod 600 "$file"
  [ -n "$group" ] && chgrp "$group" "$file"
  status=$(printf '%s\n' "SET C1" "1 2 3" "END" "${lines[@]}" "STOP" | run)
  [ "$status" = 0 ] || fail "$what ended with status $status: $(tail -4 out)"
  grep -qx old "$file" && fail "$what did not replace the file"
  [ "$(stat -c %a "$file")" = 600 ] || fail "$what left the private file with mode $(stat -c %a "$file")"
  [ -n "$group" ] && { [ "$(stat -c %g "$file")" = "$group" ] || fail "$what did not keep the file's group"; }
  # A link into another folder: the link stays, its file is replaced.
  rm -f "$file"
  printf 'old\n' > "elsewhere/$file"
  ln -s "elsewhere/$file" "$file"
  status=$(printf '%s\n' "SET C1" "1 2 3" "END" "${lines[@]}" "STOP" | run)
  [ "$status" = 0 ] || fail "$what through a link ended with status $status: $(tail -4 out)"
  [ -L "$file" ] || fail "$what replaced the link with a file"
  grep -qx old "elsewhere/$file" && fail "$what through a link left the link's file old"
  rm -f "$file" "elsewhere/$file"
done <<'CASES'
SAVE|old.KSW|SAVE 'old'|
SAVE PORTABLE|old.KSP|SAVE 'old';|PORTABLE.
SAVE PROJECT|old.KPJ|SAVE 'old';|PROJECT.
SAVE DOUBLE|flat.KSW|SAVE 'flat';|DOUBLE.
WSAVE|old.csv|WSAVE 'old.csv'|
WRITE|old.dat|WRITE 'old.dat' C1|
CASES
ls TMP* elsewhere/TMP* ./*.ksxnew-* elsewhere/*.ksxnew-* >/dev/null 2>&1 && fail "temporary files were left: $(ls . elsewhere)"
if [ $fails -ne 0 ]; then
  exit 1
fi
echo "saves over private files and links: all checks passed"
