#!/bin/sh
# Puts the program's output into the examples of help pages: update_help_examples.sh PAGE...
# (all pages of resources/help/commands/ when none is named). Each page's example is typed into
# build/bin/ksx13 --console (KSX13 names another program) and the example block is replaced by
# what it printed. Read the result before committing it: the test compares pages with the
# program, so a wrong output written here would pass unnoticed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=${KSX13:-$root/build/bin/ksx13}
# The sample add-in library of the tests, which the example of BACK loads (as its test does).
addins=${KSX_HELP_ADDINS:-$root/build/tests/addins}
if [ "$#" -eq 0 ]; then
  set -- "$root"/resources/help/commands/*.page
fi
for page in "$@"; do
  if grep -q '^## Example$' "$page"; then
    if [ "$(basename "$page")" = back.page ]; then
      KSX_HELP_ADDINS=$addins "$root/tests/sessions/run_help_example.sh" --update "$program" "$page" ||
        echo "$page: not updated"
    else
      "$root/tests/sessions/run_help_example.sh" --update "$program" "$page" || echo "$page: not updated"
    fi
  fi
done
