#!/usr/bin/env bash
# Builds Kestrix and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/check_format.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
