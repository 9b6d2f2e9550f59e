#!/usr/bin/env bash
# Runs every benchmark built in ./build/bench once and briefly, so that a broken benchmark is seen:
# a program that fails, or a benchmark that stops with an error, fails the script. The times it
# prints mean nothing (one short repetition on a busy machine); run a benchmark alone to measure.
set -uo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
shopt -s nullglob
failed=0
ran=0
for program in build/bench/*_bench; do
    [[ -f $program && -x $program ]] || continue
    ran=$((ran + 1))
    out=$("$program" --benchmark_min_time=0.01 --benchmark_repetitions=1 2>&1)
    status=$?
    if [[ $status -ne 0 ]] || grep -q 'ERROR OCCURRED' <<<"$out"; then
        echo "$out"
        echo "benchmark $program failed (status $status)"
        failed=1
    fi
done
if [[ $ran -eq 0 ]]; then
    echo "no benchmark programs in build/bench: build first"
    exit 2
fi
[[ $failed -eq 0 ]] && echo "benchmarks: all $ran programs ran."
exit $failed
