#!/usr/bin/env bash
# Frame time of window mode under Xvfb with Mesa's software renderer, on two
# cores: runs the run scene for SECONDS of game time and prints the median
# and 99th percentile frame milliseconds.
#   bench/window_frame_time.sh [BINARY] [SECONDS]
set -euo pipefail

binary="${1:-$(dirname "$0")/../build/quorvane}"
seconds="${2:-20}"
cores="${QV_BENCH_CORES:-0,1}"
source "$(dirname "$0")/xvfb.sh" window_frame_time 97 140 "$binary"

# llvmpipe sizes its thread pool by the machine, not by the cores it may use.
ncores=$(echo "$cores" | tr ',' '\n' | wc -l)
autoplay=()
"$binary" --help 2>&1 | grep -q -- "--autoplay" && autoplay=(--autoplay)
DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS="$ncores" taskset -c "$cores" \
    "$binary" --width 1280 --height 720 --scene GamePlay "${autoplay[@]}" --no-vsync --max-fps 1000 \
    --save-dir "$work/save" --frame-times "$work/frames.txt" \
    --screenshot "$work/last.png" --at "$seconds" >"$work/game.log" 2>&1 \
    || { echo "window_frame_time: the game failed" >&2; cat "$work/game.log" >&2; exit 1; }

# The first frames build shaders and caches: leave out the first second's worth.
sort -n <(tail -n +60 "$work/frames.txt") | awk -v cores="$cores" '
    { ms[NR] = $1 }
    END {
        if (NR == 0) { print "window_frame_time: no frames recorded"; exit 1 }
        median = (NR % 2) ? ms[(NR + 1) / 2] : (ms[NR / 2] + ms[NR / 2 + 1]) / 2
        p99 = ms[int(NR * 0.99) > 0 ? int(NR * 0.99) : 1]
        printf "window mode 1280x720, llvmpipe on cores %s: %d frames, median %.2f ms, p99 %.2f ms\n", cores, NR, median, p99
    }'
