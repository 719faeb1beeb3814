#!/usr/bin/env bash
# Fails when a C++ source differs from the project's .clang-format (prints the places).
# To format instead: bash scripts/check_format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(base host io services worksheet numeric session command graph doe dde files data stats app tests bench fuzz tools)
mapfile -d '' files < <(find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
fi
