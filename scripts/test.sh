#!/usr/bin/env bash
# Builds Kestrix and runs every test; exits non-zero on any failure: the normal build's unit tests
# and session transcripts (build/), the same under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/, scripts/test_sanitizers.sh), then each fuzz target for a few seconds (build-fuzz/,
# scripts/test_fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/check_format.sh
# A test that fails runs once more before the run fails: the window and terminal tests that wait
# on real time (a caret's blink within a second) can miss it on a machine loaded past its cores.
ctest --test-dir build --output-on-failure -j "$(nproc)" --repeat until-pass:2
bash scripts/test_sanitizers.sh
bash scripts/test_fuzz.sh
