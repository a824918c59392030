#!/usr/bin/env bash
# Where launch time goes: RUNS window launches to the first frame (as launch_time.sh: Xvfb,
# Mesa's software renderer, 1280x720, --scene GamePlay) with the game's start-up trace on
# (QUORVANE_STARTUP_TRACE), then the median milliseconds of each phase and of the time from
# the top of main to each mark. Phases are more robust to a busy machine than the whole figure.
#   QV_BENCH_CORES=0,1 bench/launch_phases.sh [BINARY] [RUNS]
set -euo pipefail

binary="${1:-$(dirname "$0")/../build/quorvane}"
runs="${2:-5}"
cores="${QV_BENCH_CORES:-0,1}"
xvfb_cores="$cores"  # the display server shares the game's cores: a 2-core machine, all told
source "$(dirname "$0")/xvfb.sh" launch_phases 141 180 "$binary"

ncores=$(echo "$cores" | tr ',' '\n' | wc -l)
for run in $(seq 1 "$runs"); do
    rm -rf "$work/save" "$work/first.png"
    QUORVANE_STARTUP_TRACE=1 DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS="$ncores" taskset -c "$cores" \
        "$binary" --width 1280 --height 720 --scene GamePlay --save-dir "$work/save" \
        --screenshot "$work/first.png" --at 0 2>&1 | grep '^start-up ' >>"$work/trace.txt" ||
        { echo "launch_phases: the game failed or wrote no trace" >&2; exit 1; }
done
# Lines read: start-up <since main> ms  (+<phase>)  <name>
awk -v runs="$runs" '
    function median(list,   n, a, i, j, t) {
        n = split(list, a, " ")
        for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return a[int((n + 1) / 2)]
    }
    {
        at = $2; phase = $4; gsub(/[(+)]/, "", phase)
        name = $5; for (i = 6; i <= NF; ++i) name = name " " $i
        if (!(name in seen)) { seen[name] = 1; order[++count] = name }
        phases[name] = phases[name] " " phase; ats[name] = ats[name] " " at
    }
    END {
        printf "median of %d launches, ms:\n%8s %8s  %s\n", runs, "phase", "at", "mark"
        for (k = 1; k <= count; ++k) printf "%8.1f %8.1f  %s\n", median(phases[order[k]]), median(ats[order[k]]), order[k]
    }' "$work/trace.txt"
