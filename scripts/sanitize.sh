#!/usr/bin/env bash
# Builds the core, the command-line tool and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-sanitize and runs those tests.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCFQ_SANITIZE=ON -DCFQ_WERROR=ON \
      -DCFQ_BUILD_GUI=OFF -DCFQ_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build build-sanitize
cd build-sanitize
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure -j "$(nproc)" --timeout 900
