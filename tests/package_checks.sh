#!/usr/bin/env bash
# What the install and the .deb give the desktop and the system, checked by Debian's own tools
# when they are installed: desktop-file-validate on the desktop entry (no error, no warning),
# lintian on the .deb that cpack makes (no error). Without them, the .deb's files that lintian
# checks first are looked at here: the manual page compressed, the copyright and changelog
# there, the programs stripped. Skipped (77) when cpack or dpkg-deb is missing.
set -u
build="$1"
source_dir="$2"
failures=0
check() { # description, condition
  if ! eval "$2"; then echo "FAILED: $1"; failures=$((failures + 1)); fi
}
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$source_dir/resources/desktop/kestrix.desktop" 2>&1); status=$?
  check "desktop-file-validate passes the desktop entry: $out" '[ $status -eq 0 ] && [[ $out != *"error:"* ]] && [[ $out != *"warning:"* ]]'
else
  echo "desktop-file-validate is not installed: the desktop entry is not validated"
fi
command -v cpack >/dev/null && command -v dpkg-deb >/dev/null || exit 77
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$dir" >"$dir/cpack.log" 2>&1; status=$?
deb=$(ls "$dir"/*.deb 2>/dev/null | head -1)
check "cpack makes the .deb" '[ $status -eq 0 ] && [ -n "$deb" ]'
[ -n "$deb" ] || { cat "$dir/cpack.log"; exit 1; }
contents=$(dpkg-deb -c "$deb")
check "the manual page is compressed" '[[ $contents == *"./usr/share/man/man1/ksx13.1.gz"* ]] && [[ $contents != *"man1/ksx13.1"$'"'"'\n'"'"'* ]]'
check "the package holds its copyright and changelog" '[[ $contents == *"./usr/share/doc/kestrix/copyright"* ]] && [[ $contents == *"./usr/share/doc/kestrix/changelog.gz"* ]]'
dpkg-deb -x "$deb" "$dir/root"
check "the changelog is gzip -9n (no name, no time)" 'gzip -lv "$dir/root/usr/share/doc/kestrix/changelog.gz" >/dev/null && [ "$(od -An -tx1 -j4 -N4 "$dir/root/usr/share/doc/kestrix/changelog.gz" | tr -d " ")" = "00000000" ]'
check "the changelog names the package's version" 'zcat "$dir/root/usr/share/doc/kestrix/changelog.gz" | head -1 | grep -q "^kestrix ($(dpkg-deb -f "$deb" Version)) "'
for program in ksx13 ksx13ge; do
  check "$program is stripped" '! file "$dir/root/usr/lib/kestrix/$program" | grep -q "not stripped"'
done
check "the Maintainer is a mail address on a domain" 'dpkg-deb -f "$deb" Maintainer | grep -Eq "^[^<]+ <[^@ ]+@[^@ ]+\.[a-z]+>$"'
check "the description has its long part" '[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 1 ]'
if command -v lintian >/dev/null; then
  out=$(lintian --tag-display-limit 0 "$deb" 2>&1)
  check "lintian reports no error: $(grep '^E:' <<< "$out")" '! grep -q "^E:" <<< "$out"'
else
  echo "lintian is not installed: the .deb is not checked by it"
fi
exit $((failures > 0))
