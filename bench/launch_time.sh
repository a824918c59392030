#!/usr/bin/env bash
# Launch to first frame in window mode under Xvfb with Mesa's software
# renderer: the time from starting the game until the screenshot of its
# first frame is on disk. Prints the median of RUNS launches.
#   bench/launch_time.sh [BINARY] [RUNS]
set -euo pipefail

binary="${1:-$(dirname "$0")/../build/quorvane}"
runs="${2:-5}"
cores="${QV_BENCH_CORES:-0,1}"
xvfb_cores="$cores"  # the display server shares the game's cores: a 2-core machine, all told
source "$(dirname "$0")/xvfb.sh" launch_time 141 180 "$binary"

ncores=$(echo "$cores" | tr ',' '\n' | wc -l)
for run in $(seq 1 "$runs"); do
    rm -rf "$work/save" "$work/first.png"
    start=$(date +%s.%N)
    DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS="$ncores" taskset -c "$cores" \
        "$binary" --width 1280 --height 720 --scene GamePlay --save-dir "$work/save" \
        --screenshot "$work/first.png" --at 0 >"$work/game.log" 2>&1 &
    game=$!
    # The first frame is on screen when its screenshot appears (the PNG
    # write is in the figure, the shut-down is not).
    while [[ ! -s "$work/first.png" ]] && kill -0 "$game" 2>/dev/null; do sleep 0.005; done
    end=$(date +%s.%N)
    wait "$game" || { echo "launch_time: the game failed" >&2; cat "$work/game.log" >&2; exit 1; }
    [[ -s "$work/first.png" ]] || { echo "launch_time: no screenshot was saved" >&2; exit 1; }
    echo "$start $end" | awk '{ printf "%.3f\n", $2 - $1 }'
done | sort -n | awk '{ s[NR] = $1; print "launch " NR ": " $1 " s" }
    END { printf "launch to first frame, median of %d: %.3f s\n", NR, s[int((NR + 1) / 2)] }'
