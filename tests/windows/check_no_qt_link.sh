#!/bin/sh
# The program loads the window module only when it opens windows: check_no_qt_link.sh PROGRAM
# fails when PROGRAM itself needs a Qt library to start.
set -eu
needed=$(objdump -p "$1" | awk '$1 == "NEEDED" { print $2 }')
if printf '%s\n' "$needed" | grep -i '^libQt' > /dev/null; then
  echo "--- $1 needs Qt to start:"
  printf '%s\n' "$needed"
  exit 1
fi
