#!/usr/bin/env bash
# The whole process of a headless run as a player's machine runs it: CPU
# seconds, wall seconds and peak resident memory over RUNS runs on one core,
# and with QV_CALLGRIND=1 the instruction count of one run (callgrind, which
# load on the machine does not affect).
#   bench/headless_run.sh [BINARY] [SECONDS] [RUNS]
set -euo pipefail

binary="${1:-$(dirname "$0")/../build/quorvane}"
seconds="${2:-600}"
runs="${3:-5}"
core="${QV_BENCH_CORE:-0}"
[[ -x "$binary" ]] || { echo "headless_run: no game binary at $binary" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "headless_run: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }
work="$(mktemp -d /tmp/quorvane-bench-XXXXXX)"
trap 'rm -rf "$work"' EXIT

for run in $(seq 1 "$runs"); do
    rm -rf "$work/save"
    /usr/bin/time -f "%U %S %e %M" -o "$work/time" taskset -c "$core" \
        "$binary" --headless --autoplay --seconds "$seconds" --save-dir "$work/save" >"$work/report.json"
    read -r user sys wall rss <"$work/time"
    awk -v r="$run" -v u="$user" -v s="$sys" -v w="$wall" -v m="$rss" \
        'BEGIN { printf "run %d: cpu %.2f s (user %.2f, sys %.2f), wall %.2f s, max RSS %.1f MB\n", r, u + s, u, s, w, m / 1024 }'
done

if [[ "${QV_CALLGRIND:-0}" == 1 ]]; then
    command -v valgrind >/dev/null || { echo "headless_run: valgrind is missing" >&2; exit 2; }
    rm -rf "$work/save"
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
        "$binary" --headless --autoplay --seconds "$seconds" --save-dir "$work/save" >/dev/null 2>"$work/cg.log"
    grep -o "refs: *[0-9,]*" "$work/cg.log" | awk '{ gsub(",", "", $2); printf "instructions: %.2f G\n", $2 / 1e9 }'
fi
