#!/usr/bin/env bash
# Builds everything with AddressSanitizer (and its leak checker) and UndefinedBehaviorSanitizer into
# build-asan/ and runs the unit tests and the session transcripts there: an address error, a leak
# or undefined behaviour fails the test that met it, with the report in the test's output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The benchmarks measure the normal build; they are not built here.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DKSX_SANITIZE=ON -DKSX_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
