#!/usr/bin/env bash
# Installs what is needed, checks the layering rules and the house format, builds with warnings as errors, runs
# clang-tidy, builds the core and the command-line tool with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs their tests, runs every test (GUI tests offscreen), then runs
# every benchmark once, briefly, so that a broken one is seen, then builds the fuzz targets and runs
# each once over its seeds, so that they keep compiling and a seed that crashes is seen, then builds
# the Debian package and runs it unpacked (scripts/test-package.sh), then cross-builds the core,
# the command line and their tests for Windows and runs them under wine (scripts/test-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/check-layering.sh
./scripts/check-format.sh
./scripts/build.sh -DCFQ_WERROR=ON
./scripts/check-tidy.sh
echo "== Sanitizer run (core and command-line tests)"
./scripts/sanitize.sh
echo "== Every benchmark, once"
./scripts/bench-smoke.sh
echo "== Fuzz targets, every seed once"
./scripts/fuzz.sh --seeds
echo "== Debian package"
./scripts/test-package.sh
echo "== Windows: the core, the command line and their tests under wine"
./scripts/test-windows.sh
# Every test last, so that ctest's summary closes the output.
echo "== Every test"
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 600
