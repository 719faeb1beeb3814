#!/usr/bin/env bash
# Builds everything with AddressSanitizer (and its leak checker) and UndefinedBehaviorSanitizer into
# build-asan/ (scripts/build_sanitizers.sh) and runs the unit tests and the session transcripts
# there, each test program whole in one process: an address error, a leak or undefined behaviour
# fails the program (or transcript) that met it, with the report and the test's name in its output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build_sanitizers.sh
source scripts/sanitizer_env.sh
# (A failing test runs once more, as in scripts/test.sh.)
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --repeat until-pass:2
