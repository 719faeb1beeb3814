#!/usr/bin/env bash
# Fails when a C++ source differs from the project's .clang-format (prints the places).
# To format instead: bash scripts/check_format.sh --fix
# Every folder of the checkout is covered, except build folders (build, build-asan, ...) and
# hidden ones, so a new folder needs no edit here.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(find . -mindepth 1 \( -name '.*' -o -path './build*' \) -prune -o \
                             -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
fi
