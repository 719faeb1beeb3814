#!/usr/bin/env bash
# The install rules: `cmake --install` into a fresh prefix gives a program that runs a script from
# <prefix>/bin with nothing of the build folder around it, the desktop's file types that name the
# program's files by extension and by content, and the manual page. Also: a program without its
# run-time files says which are missing, and a file named on a console session's command line
# that is not there ends the program before its session.
set -u
build="$1"
failures=0
check() { # description, condition
  if ! eval "$2"; then echo "FAILED: $1"; failures=$((failures + 1)); fi
}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
prefix="$dir/prefix"
cmake --install "$build" --prefix "$prefix" >"$dir/install.log" 2>&1; status=$?
check "cmake --install succeeds" '[ $status -eq 0 ]'
check "the program is linked from bin" '[ -L "$prefix/bin/ksx13" ] && [ -x "$prefix/lib/kestrix/ksx13" ]'
# The installed program runs a script with no variable pointing anywhere, from another folder.
mkdir -p "$dir/work"
out=$(cd "$dir/work" && printf 'SET C1\n1 2 3\nEND\nDESCRIBE C1\nSAVE "w"\nSTOP\n' |
      env -u KSX13_RESOURCES HOME="$dir" XDG_CONFIG_HOME="$dir/config" "$prefix/bin/ksx13" --console 2>&1); status=$?
check "the installed program runs a script (status $status)" '[ $status -eq 0 ] && [[ $out == *"C1                   3      2.000"* ]]'
check "the installed program saves where it works" '[ -f "$dir/work/w.KSW" ]'
out=$(env -u KSX13_RESOURCES "$prefix/bin/ksx13" -V); status=$?
check "-V prints the release" '[ $status -eq 0 ] && [[ $out == "Kestrix Release "* ]]'
# The manual page.
if command -v man >/dev/null; then
  page=$(MANWIDTH=100 man -l "$prefix/share/man/man1/ksx13.1.gz" 2>/dev/null)
  check "man shows the options" '[[ $page == *"OPTIONS"* ]] && [[ $page == *"--replies-in-input"* ]]'
  check "man shows the exit statuses and the scripts section" '[[ $page == *"EXIT"* || $page == *"the script did not reach STOP"* ]] && [[ $page == *"SCRIPTS"* ]]'
fi
# The file types, by extension and by content, as the desktop's file managers look them up.
if command -v update-mime-database >/dev/null && command -v gio >/dev/null; then
  update-mime-database "$prefix/share/mime" >/dev/null 2>&1
  cp "$dir/work/w.KSW" "$dir/work/no_extension"
  for pair in "w.KSW|application/x-kestrix-ksw" "no_extension|application/x-kestrix-ksw"; do
    file=${pair%%|*}
    type=$(XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME=/nonexistent \
           gio info -a standard::content-type "$dir/work/$file" 2>/dev/null | sed -n 's/.*content-type: //p')
    check "$file is ${pair#*|} (got $type)" '[ "$type" = "${pair#*|}" ]'
  done
  check "the desktop entry opens the program's files" 'grep -q "^MimeType=.*application/x-kestrix-kpj;" "$prefix/share/applications/kestrix.desktop" && grep -q "^Exec=ksx13 %f$" "$prefix/share/applications/kestrix.desktop"'
fi
# Without its run-time files the program says which are missing and where it looked.
mkdir -p "$dir/bare"
cp -P "$prefix/lib/kestrix/"*.so "$prefix/lib/kestrix/ksx13" "$dir/bare/"
err=$(printf 'STOP\n' | env -u KSX13_RESOURCES "$dir/bare/ksx13" --console 2>&1 >/dev/null); status=$?
check "missing run-time files are named (status $status)" '[ $status -eq 1 ] && [[ $err == *"missing from $dir/bare: KSX13.STR, KSX13.DLG, KSX13.INX, KSX13RD.CMD"* ]]'
# A script named on the command line that is not there: status 1, no session.
out=$(cd "$dir/work" && printf 'STOP\n' | env -u KSX13_RESOURCES "$prefix/bin/ksx13" --console nothere.ksx 2>&1); status=$?
check "a missing file argument ends the program (status $status)" '[ $status -eq 1 ] && [[ $out == *"cannot open '"'"'nothere.ksx'"'"'"* ]] && [[ $out != *"KSX > "* ]]'
# "-" is standard input.
out=$(cd "$dir/work" && printf 'LET K1 = 7\nPRINT K1\nSTOP\n' | env -u KSX13_RESOURCES "$prefix/bin/ksx13" --console - 2>&1); status=$?
check "- reads the script from standard input (status $status)" '[ $status -eq 0 ] && [[ $out == *"K1    7"* ]]'
[ $failures -gt 0 ] && cat "$dir/install.log"
exit $((failures > 0))
