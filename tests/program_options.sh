#!/usr/bin/env bash
# The program's own options: --help prints the usage and ends with status 0, an option the program
# does not know is refused with the usage and status 2, "--" ends the options.
set -u
program="$1"
failures=0
check() { # description, condition
  if ! eval "$2"; then echo "FAILED: $1"; failures=$((failures + 1)); fi
}
out=$("$program" --help 2>/dev/null); status=$?
check "--help ends with status 0" '[ $status -eq 0 ]'
check "--help prints the usage" '[[ $out == "Usage: ksx13 [--console] [--replies-in-input] [FILE]"* ]]'
check "--help names --replies-in-input" '[[ $out == *"  --replies-in-input"* ]]'
check "--help names the settings folder" '[[ $out == *"Settings are kept in /"*"/kestrix ("* ]]'
out=$("$program" -h 2>/dev/null); status=$?
check "-h is --help" '[ $status -eq 0 ] && [[ $out == "Usage: ksx13"* ]]'
err=$("$program" --bogus </dev/null 2>&1 >/dev/null); status=$?
check "an unknown option ends with status 2" '[ $status -eq 2 ]'
check "an unknown option is named" '[[ $err == "ksx13: unknown option '"'"'--bogus'"'"'"* ]]'
check "an unknown option is followed by the usage" '[[ $err == *"Usage: ksx13"* ]]'
out=$("$program" --version); status=$?
check "--version" '[ $status -eq 0 ] && [[ $out == *"Release"* ]]'
# After "--", "--help" is a file name: the program reports the missing file and does not start
# (status 1); with the file there, the session opens it.
dir=$(mktemp -d)
out=$(cd "$dir" && printf 'STOP\n' | "$program" --console -- --help 2>&1); status=$?
check "-- ends the options" '[ $status -eq 1 ] && [[ $out != "Usage: ksx13"* ]] && [[ $out == *"cannot open '"'"'--help'"'"'"* ]]'
printf 'LET K1 = 5\n' > "$dir/--job.ksx"
out=$(cd "$dir" && printf 'PRINT K1\nSTOP\n' | "$program" --console -- --job.ksx 2>&1); status=$?
rm -rf "$dir"
check "a file after -- may begin with -" '[ $status -eq 0 ] && [[ $out == *"K1    5"* ]]'
# Piped input answers YESNO only with --replies-in-input; otherwise the answer is its default, Yes,
# and the reply line is run as a command (an unknown one: the script failed, status 3).
dir=$(mktemp -d)
out=$(cd "$dir" && printf 'YESNO K1\nno\nPRINT K1\nSTOP\n' | "$program" --console --replies-in-input 2>&1); status=$?
check "--replies-in-input lets the input answer" '[ $status -eq 0 ] && [[ $out == *"K1    0"* ]]'
out=$(cd "$dir" && printf 'YESNO K1\nno\nPRINT K1\nSTOP\n' | "$program" --console 2>&1); status=$?
rm -rf "$dir"
check "without it the question takes its default" '[ $status -eq 3 ] && [[ $out == *"K1    1"* ]] && [[ $out == *"Not asked, since no one can answer here: YESNO K1"* ]]'
# A reply in the input that declines the replace question leaves the file as it was: the script's
# work is undone (status 3, as --help says of a declined question); Yes replaces it (status 0).
dir=$(mktemp -d)
for case in "3|N|1" "0|Y|2"; do
  IFS='|' read -r expected reply count <<< "$case"
  rm -f "$dir/a.ksw"
  (cd "$dir" && printf 'SET C1\n1\nEND\nSAVE "a.ksw"\nSET C1\n1 2\nEND\nSAVE "a.ksw"\n%s\nSTOP\n' "$reply" |
     "$program" --console --replies-in-input >/dev/null 2>&1); status=$?
  check "replying $reply to the replace question ends with status $expected (got $status)" '[ $status -eq $expected ]'
  out=$(cd "$dir" && printf 'RETRIEVE "a.ksw"\nLET K1 = N(C1)\nPRINT K1\nSTOP\n' | "$program" --console 2>&1)
  check "replying $reply keeps the file with $count values" '[[ $out == *"K1    $count"* ]]'
done
rm -rf "$dir"
# --help and --version whose text cannot be written (a full disk, a closed output) say so on the
# error stream and end with status 1.
for option in --help --version; do
  err=$("$program" $option 2>&1 >/dev/full); status=$?
  check "$option > /dev/full ends with status 1 (got $status)" '[ $status -eq 1 ] && [[ $err == "ksx13: write error: No space left on device" ]]'
  err=$("$program" $option 2>&1 >&-); status=$?
  check "$option with its output closed ends with status 1 (got $status)" '[ $status -eq 1 ] && [[ $err == "ksx13: write error: "* ]]'
done
# The exit status of a script tells its caller how it went.
check "--help names the exit statuses" '[[ $("$program" --help) == *"  3  a command reported an error"* ]]'
dir=$(mktemp -d)
for case in "0|LET K1 = 1\nPRINT K1\nSTOP\n" "3|FROB K1\nPRINT K1\nSTOP\n" "4|LET K1 = 1\nPRINT K1\n" \
            "4|FROB K1\nPRINT K1\n" "3|PRINT C1;\nFOO.\nSTOP\n"; do
  expected=${case%%|*}
  (cd "$dir" && printf "${case#*|}" | "$program" --console >/dev/null 2>&1); status=$?
  check "a script ${case#*|} ends with status $expected (got $status)" '[ $status -eq $expected ]'
done
rm -rf "$dir"
exit $((failures > 0))
