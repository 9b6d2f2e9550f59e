#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ into ./build-fuzz (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs them.
#
#   scripts/fuzz.sh [TARGET] [SECONDS] [RUNS]
#                                        run every target, or TARGET alone, for SECONDS each
#                                        (default 60), or until RUNS executions when given and
#                                        reached first; prints each target's executions, time
#                                        and findings
#   scripts/fuzz.sh --seeds              run every target once over its seeds only; fails when one
#                                        of them crashes (the test command runs this)
#
# TARGET is a file name of fuzz/ without "_fuzz.cpp" (gsdml, network, can_log, ...). What a target
# finds (crash-*, leak-*, timeout-*, oom-*) is kept in fuzz/findings/TARGET/, with the corpus it
# grew (corpus/) and the fuzzer's output of the last run (fuzz.log); the folder is not versioned.
# Reproduce a finding with: build-fuzz/fuzz/TARGET_fuzz fuzz/findings/TARGET/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
corpus_gsdml=$(cd "$root/.." && pwd)/shared/corpus/gsdml

seeds_only=0
target=""
seconds=60
runs=0
if [[ ${1:-} == --seeds ]]; then
    seeds_only=1
else
    target=${1:-}
    seconds=${2:-60}
    runs=${3:-0}
    [[ $target == all ]] && target=""
fi

compiler=$(command -v clang++-14 || command -v clang++ || true)
if [[ -z $compiler ]]; then
    echo "fuzz.sh: clang++ not found (scripts/install-deps.sh installs it)" >&2
    exit 2
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCFQ_FUZZ=ON -DCFQ_WERROR=ON \
      -DCMAKE_CXX_COMPILER="$compiler" "${launcher[@]}" >/dev/null
cmake --build build-fuzz --target fuzz_targets

targets=()
for f in fuzz/*_fuzz.cpp; do
    name=$(basename "$f" _fuzz.cpp)
    [[ -z $target || $target == "$name" ]] && targets+=("$name")
done
if [[ ${#targets[@]} -eq 0 ]]; then
    echo "fuzz.sh: no target named '$target' (fuzz/*_fuzz.cpp)" >&2
    exit 2
fi

# The dictionary of the format a target reads.
dict_of() {
    case $1 in
        can_receive | can_send) echo can_frames ;;
        can_csv | can_paste) echo can_table ;;
        compile) echo network ;;
        *) echo "$1" ;;
    esac
}

# Seed folders beyond fuzz/seeds/TARGET, read where they lie.
extra_seeds() {
    case $1 in
        gsdml)
            echo "$root/src/core/network/sample"
            [[ $seeds_only -eq 0 && -d $corpus_gsdml ]] && echo "$corpus_gsdml"
            ;;
    esac
    return 0
}

executions_in() { { grep -o 'number_of_executed_units: [0-9]*' "$1" || true; } | awk '{s+=$2} END {print s+0}'; }
findings_of() { find "$1" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l; }

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
printf '%-14s %12s %7s %9s  %s\n' target executions seconds findings "kept in"
for name in "${targets[@]}"; do
    program=build-fuzz/fuzz/${name}_fuzz
    out=fuzz/findings/$name
    mkdir -p "$out/corpus"
    dict=fuzz/dict/$(dict_of "$name").dict
    options=(-artifact_prefix="$out/" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
    [[ -f $dict ]] && options+=(-dict="$dict")
    seeds=("fuzz/seeds/$name")
    mapfile -t more < <(extra_seeds "$name")
    seeds+=("${more[@]}")
    before=$(findings_of "$out")
    started=$SECONDS
    if [[ $seeds_only -eq 1 ]]; then
        status=0
        "$program" -runs=0 "${options[@]}" "${seeds[@]}" >"$out/fuzz.log" 2>&1 || status=$?
        executions=$(executions_in "$out/fuzz.log")
        if [[ $status -ne 0 ]]; then
            failed=1
            tail -n 40 "$out/fuzz.log"
        fi
    else
        # libFuzzer stops at a finding: start it again, with the corpus it grew, until the time is
        # used (at most five starts, so that one crash found again and again does not fill it).
        : >"$out/fuzz.log"
        deadline=$((SECONDS + seconds))
        for _ in 1 2 3 4 5; do
            left=$((deadline - SECONDS))
            [[ $left -le 0 ]] && break
            limit=()
            if [[ $runs -gt 0 ]]; then
                done_runs=$(executions_in "$out/fuzz.log")
                [[ $done_runs -ge $runs ]] && break
                limit=(-runs=$((runs - done_runs)))
            fi
            nice "$program" -max_total_time="$left" "${limit[@]}" "${options[@]}" "$out/corpus" "${seeds[@]}" \
                >>"$out/fuzz.log" 2>&1 && break
        done
        executions=$(executions_in "$out/fuzz.log")
    fi
    used=$((SECONDS - started))
    after=$(findings_of "$out")
    printf '%-14s %12s %7s %9s  %s\n' "$name" "$executions" "$used" "$((after - before)) new" "$out/ ($after in all)"
done
if [[ $seeds_only -eq 1 ]]; then
    [[ $failed -eq 0 ]] && echo "fuzz targets: every seed of ${#targets[@]} targets ran cleanly."
fi
exit $failed
