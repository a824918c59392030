#!/usr/bin/env bash
# Frame time of window mode under Xvfb with Mesa's software renderer, on two
# cores: runs the run scene for SECONDS of game time and prints the median
# and 99th percentile frame milliseconds, and the median CPU milliseconds a
# frame costs the process. Frames are not capped (--max-fps 1000, no vsync),
# so the times are the work, not a sleep to the next sixtieth of a second.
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

# The first frames build shaders and caches: leave out the first second's worth. Each line is
# a frame's real milliseconds and the CPU milliseconds of the whole process in it (the game and
# llvmpipe's threads): the first is what a player sees, the second what the frame costs, which
# another user's load on the cores changes far less.
tail -n +60 "$work/frames.txt" >"$work/steady.txt"
cut -d' ' -f2 "$work/steady.txt" | sort -n >"$work/cpu.txt"
sort -n "$work/steady.txt" | awk -v cores="$cores" -v cpufile="$work/cpu.txt" '
    function median(v, n) { return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
    { ms[NR] = $1 }
    END {
        if (NR == 0) { print "window_frame_time: no frames recorded"; exit 1 }
        n = 0
        while ((getline line < cpufile) > 0) cpu[++n] = line + 0
        p99 = ms[int(NR * 0.99) > 0 ? int(NR * 0.99) : 1]
        printf "window mode 1280x720, llvmpipe on cores %s: %d frames, median %.2f ms, p99 %.2f ms, CPU median %.2f ms a frame\n", cores, NR, median(ms, NR), p99, median(cpu, n)
    }'
