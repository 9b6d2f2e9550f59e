#!/usr/bin/env bash
# Checks the layering rules on every #include of the sources:
#  - src/core never uses Qt, src/gui or src/cli;
#  - a core subsystem includes only itself and the subsystems it is declared to build on
#    (the DEPS of its cfq_core_library line in src/core/CMakeLists.txt, followed through);
#  - src/cli never uses src/gui;
#  - what differs between platforms (_WIN32, <windows.h>) stays in src/core/platform.
# Prints each offending include as file:line and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A deps
while read -r line; do
    sub=$(sed -E 's/^cfq_core_library\(([a-z_]+).*/\1/' <<<"$line")
    deps[$sub]=$(grep -oE 'cfq_core_[a-z_]+' <<<"${line#*DEPS}" | sed 's/^cfq_core_//' | tr '\n' ' ' || true)
    [[ "$line" == *DEPS* ]] || deps[$sub]=""
done < <(grep -E '^cfq_core_library\(' src/core/CMakeLists.txt)

# Every subsystem a core subsystem may include: itself and its dependencies, followed through.
allowed() {
    local -A seen=()
    local todo=("$1") s d
    while ((${#todo[@]})); do
        s=${todo[0]}; todo=("${todo[@]:1}")
        [[ -n "${seen[$s]:-}" ]] && continue
        seen[$s]=1
        for d in ${deps[$s]:-}; do todo+=("$d"); done
    done
    echo "${!seen[@]}"
}

status=0
fail() { echo "$1: $2"; status=1; }

for dir in src/core/*/; do
    sub=$(basename "$dir")
    if [[ -z "${deps[$sub]+x}" ]]; then
        fail "$dir" "folder without a cfq_core_library line in src/core/CMakeLists.txt"
        continue
    fi
    ok=" $(allowed "$sub") "
    while IFS=: read -r file num text; do
        inc=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$text")
        case "$inc" in
            Q*|Qt*/*) fail "$file:$num" "Qt in the core: $inc" ;;
            gui/*|cli/*) fail "$file:$num" "the core uses $inc" ;;
            core/*/*)
                used=$(cut -d/ -f2 <<<"$inc")
                [[ "$ok" == *" $used "* ]] || fail "$file:$num" "core/$sub may not use core/$used ($inc)"
                ;;
        esac
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "$dir" || true)
done

while IFS=: read -r file num text; do
    fail "$file:$num" "the command-line tool uses the GUI: $(sed -E 's/.*[<"]([^>"]+)[>"].*/\1/' <<<"$text")"
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]gui/' src/cli || true)

while IFS=: read -r file num text; do
    fail "$file:$num" "a platform block outside src/core/platform: $(sed -E 's/^[[:space:]]+//' <<<"$text")"
done < <(grep -rnE '_WIN32|<windows\.h>' src/core | grep -v '^src/core/platform/' || true)

if ((status == 0)); then echo "Layering: every include follows the rules."; fi
exit $status
