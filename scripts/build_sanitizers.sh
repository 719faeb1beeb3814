#!/usr/bin/env bash
# Configures and builds the sanitizer tree build-asan/: everything (programs, tests, tools and the
# libFuzzer targets) compiled once with clang, AddressSanitizer (with its leak checker) and
# UndefinedBehaviorSanitizer. scripts/test_sanitizers.sh runs its tests, scripts/test_fuzz.sh its
# fuzz targets; a tree already built is only brought up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The build runs its own tools (the resource compilers) under the sanitizers.
source scripts/sanitizer_env.sh
# The benchmarks measure the normal build; they are not built here.
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DKSX_SANITIZE=ON \
  -DKSX_BUILD_FUZZ=ON -DKSX_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan
