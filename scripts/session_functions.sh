#!/usr/bin/env bash
# Writes cmake/session_functions.txt: the functions of the program and of its libraries that
# start-up, a few short console sessions and their end run, as the compiler spells their names,
# for the linker to lay out side by side at the front of each one's code (cmake/KsxHelpers.cmake).
# Run it after a change that adds or renames much of what a session runs, then rebuild:
#   bash scripts/session_functions.sh [build]
# Needs valgrind. The empty session's functions come first, then what each further session adds
# (SET and macro loops, then the data commands), each group in name order, so that a session
# that uses one group touches as few pages of the others as it can.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
program="$build/bin/ksx13"
out="$root/cmake/session_functions.txt"
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 1; }
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/MSET.MAC" <<'EOF'
GMACRO
MSET
DO K2 = 1:1000
LET C1(K2) = K2
ENDDO
ENDMACRO
EOF
cat >"$work/MADD.MAC" <<'EOF'
GMACRO
MADD
DO K2 = 1:1000
LET K1 = K1 + K2
ENDDO
ENDMACRO
EOF
sessions=(
  $'NOECHO\nSTOP\n'
  $'NOECHO\nSET C1\n1000(0)\nEND\n%MSET\nLET K1 = 0\n%MADD\nSTOP\n'
  $'NOECHO\nBASE 1\nRANDOM 1000 C1-C10\nLET C2 = C1**3 + 2*C1 - 1\nSORT C1 C2\nSTACK C1 C2 C11;\nSUBS C12.\nLET K1 = 2\nPRINT K1 C12\nDESCRIBE C1\nSAVE \'w\'\nRETRIEVE \'w\'\nSTOP\n'
)

# The functions of the program and its libraries that a session runs (their self cost is above
# zero).
functions_of() {
  (cd "$work" && printf '%s' "$1" |
    valgrind -q --tool=callgrind --demangle=no --compress-strings=no --callgrind-out-file="$work/cg.out" \
      "$program" --console >/dev/null 2>&1) || true
  awk '/^ob=/ { mine = ($0 ~ /\/bin\/(ksx13|lib[^\/]*\.so)$/) } /^fn=/ && mine { print substr($0, 4) }' "$work/cg.out" |
    grep -v -e '^0x' -e '[ (]' | LC_ALL=C sort -u
}

: >"$work/seen"
: >"$work/order"
for session in "${sessions[@]}"; do
  functions_of "$session" >"$work/these"
  LC_ALL=C comm -23 "$work/these" "$work/seen" >>"$work/order"
  LC_ALL=C sort -u "$work/seen" "$work/these" -o "$work/seen"
done
cp "$work/order" "$out"
echo "$(wc -l <"$out") functions in $out"
