#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the core, the command-line tool and the
# GUI, using the compile commands of ./build (build first: the GUI sources need the Qt include
# paths and the generated moc files the build writes). Exits 1 on any finding.
set -uo pipefail
cd "$(dirname "$0")/.."
[[ -f build/compile_commands.json ]] || { echo "build/compile_commands.json is missing: build first"; exit 2; }
out=$(git ls-files 'src/core/*.cpp' 'src/cli/*.cpp' 'src/gui/*.cpp' | xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet 2>&1)
status=$?
findings=$(grep -E '(warning|error):' <<<"$out" || true)
if [[ -n "$findings" || $status -ne 0 ]]; then
    echo "$findings"
    echo "clang-tidy found the faults above (status $status)."
    exit 1
fi
echo "clang-tidy: no findings."
