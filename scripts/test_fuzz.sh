#!/usr/bin/env bash
# Runs each libFuzzer target of the sanitizer tree build-asan/ (built by scripts/build_sanitizers.sh
# with clang; fuzz/README.md) for a few seconds, over its seeds in fuzz/corpus/<target>/ when there
# are any: a reader change that crashes, leaks or hangs on what the fuzzer finds in that time fails.
# KSX_FUZZ_SECONDS sets the time of each target (default 5). A failing input is kept as
# build-asan/findings/crash-* (or leak-*, timeout-*); fuzz/README.md says how to turn it into a
# regression test.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${KSX_FUZZ_SECONDS:-5}"
bash scripts/build_sanitizers.sh
source scripts/sanitizer_env.sh

# The targets that read projects load the compound-file module, which lies with the run-time files
# in build-asan/bin.
export KSX13_RESOURCES="${KSX13_RESOURCES:-$PWD/build-asan/bin}"
# The compound-file library leaks inside itself on some malformed files (fuzz/lsan-gsf.supp).
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan-gsf.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
findings="$PWD/build-asan/findings"
rm -rf "$findings"
mkdir -p "$findings"
failed=()
ran=0
for program in "$PWD"/build-asan/fuzz/fuzz_*; do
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
