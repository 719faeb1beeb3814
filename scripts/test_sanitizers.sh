#!/usr/bin/env bash
# Builds everything with AddressSanitizer (and its leak checker) and UndefinedBehaviorSanitizer into
# build-asan/ (scripts/build_sanitizers.sh) and runs the unit tests and the session transcripts
# there, each test program whole in one process: an address error, a leak or undefined behaviour
# fails the program (or transcript) that met it, with the report and the test's name in its output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build_sanitizers.sh
source scripts/sanitizer_env.sh
# (A failing test runs again, as in scripts/test.sh, here up to three times in all: the leak
# checker's own stop-the-world tracer now and then crashes at a program's exit on a loaded machine,
# "Tracer caught signal 11 ... LeakSanitizer has encountered a fatal error", a fault of the
# runtime and not of the program; a real leak or error fails every run.)
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --repeat until-pass:3
