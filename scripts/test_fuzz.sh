#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (fuzz/README.md) and runs each one for a
# few seconds, over its seeds in fuzz/corpus/<target>/ when there are any: a reader change that
# crashes, leaks or hangs on what the fuzzer finds in that time fails. KSX_FUZZ_SECONDS sets the
# time of each target (default 5). A failing input is kept as build-fuzz/findings/crash-* (or
# leak-*, timeout-*); fuzz/README.md says how to turn it into a regression test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
seconds="${KSX_FUZZ_SECONDS:-5}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DKSX_BUILD_FUZZ=ON \
  -DKSX_BUILD_TESTS=OFF -DKSX_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_all

# The compound-file library leaks inside itself on some malformed files (fuzz/lsan-gsf.supp).
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan-gsf.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# The host layer is linked into the base library and into each program that links the engine, so
# the same definitions (type names of the window model's classes) are registered once per module
# by design. Level 1 still reports a global defined twice with different sizes: a real clash.
export ASAN_OPTIONS="detect_odr_violation=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
findings="$PWD/build-fuzz/findings"
rm -rf "$findings"
mkdir -p "$findings"
failed=()
ran=0
for program in "$PWD"/build-fuzz/fuzz/fuzz_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name=$(basename "$program")
  # New inputs go to a scratch folder; the seeds are only read.
  work=$(mktemp -d)
  corpora=("$work")
  [ -d "fuzz/corpus/$name" ] && corpora+=("$PWD/fuzz/corpus/$name")
  echo "== $name (${seconds} s)"
  if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$findings/" "${corpora[@]}" >"$findings/$name.log" 2>&1; then
    grep -E '^Done [0-9]+ runs' "$findings/$name.log" || true
  else
    failed+=("$name")
    tail -n 80 "$findings/$name.log"
  fi
  rm -rf "$work"
  ran=$((ran + 1))
done
if [ "$ran" -eq 0 ]; then
  echo "No fuzz target was built." >&2
  exit 1
fi
echo "fuzz: $((ran - ${#failed[@]})) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed fuzz targets: ${failed[*]} (inputs and logs in $findings)" >&2
  exit 1
fi
