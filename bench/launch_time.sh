#!/usr/bin/env bash
# Launch to first frame in window mode under Xvfb with Mesa's software
# renderer: the time from starting the game until the screenshot of its
# first frame is on disk, and until that frame is presented (the game's own
# start-up trace gives the wall-clock time of its first swap; the screenshot
# is taken before the swap, so the figure on disk also holds the PNG's
# encoding and writing). Prints the medians of RUNS launches.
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
    QUORVANE_STARTUP_TRACE=1 DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS="$ncores" taskset -c "$cores" \
        "$binary" --width 1280 --height 720 --scene GamePlay --save-dir "$work/save" \
        --screenshot "$work/first.png" --at 0 >"$work/game.log" 2>&1 &
    game=$!
    # The first frame is on screen when its screenshot appears (the PNG
    # write is in the figure, the shut-down is not).
    while [[ ! -s "$work/first.png" ]] && kill -0 "$game" 2>/dev/null; do sleep 0.005; done
    end=$(date +%s.%N)
    wait "$game" || { echo "launch_time: the game failed" >&2; cat "$work/game.log" >&2; exit 1; }
    [[ -s "$work/first.png" ]] || { echo "launch_time: no screenshot was saved" >&2; exit 1; }
    # A game without the trace's clock line (an older build) shows "-" for the second figure.
    presented=$(awk '$1 == "start-up-clock" && $3 == "first" { print $2; exit }' "$work/game.log")
    echo "$start $end ${presented:--}" | awk '{ printf "%.3f %s\n", $2 - $1, $3 == "-" ? "-" : sprintf("%.3f", $3 - $1) }'
done | sort -n | awk '
    function median(list,   n, a, i, j, t) {
        n = split(list, a, " ")
        for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return a[int((n + 1) / 2)]
    }
    { disk[NR] = $1; shown = shown " " $2; if ($2 == "-") missing = 1
      print "launch " NR ": " $1 " s (first frame presented " $2 " s)" }
    END {
        printf "launch to first frame, median of %d: %.3f s\n", NR, disk[int((NR + 1) / 2)]
        if (!missing) printf "launch to first frame presented, median of %d: %.3f s\n", NR, median(shown)
    }'
