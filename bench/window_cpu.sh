#!/usr/bin/env bash
# What the window costs the machine at the default 60 frames a second cap, under Xvfb with Mesa's
# software renderer: CPU a frame and a second (in percent of one core) at the home screen, in a
# run the autopilot plays, and paused; and the most resident memory each reached. "start" is the
# first screen a player sees ("Tap to continue" over the home), "home" the home screen itself.
#   bench/window_cpu.sh [BINARY] [SECONDS]
# Each case runs SECONDS (default 10) of real time after a 3 s warm-up; the CPU is the whole
# process's (the game and llvmpipe's threads), read from /proc before and after. QV_BENCH_CORES
# (default 0,1) pins the game.
set -euo pipefail

binary="${1:-$(dirname "$0")/../build/quorvane}"
seconds="${2:-10}"
cores="${QV_BENCH_CORES:-0,1}"
warmup=3
source "$(dirname "$0")/xvfb.sh" window_cpu 141 180 "$binary"

ncores=$(echo "$cores" | tr ',' '\n' | wc -l)
ticks=$(getconf CLK_TCK)
printf '1.0 key escape\n' >"$work/pause.txt"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure NAME ARGS...: starts the game, measures, asks it to quit (SIGINT reaches SDL as a quit).
measure() {
    local name="$1"
    shift
    rm -rf "$work/save" && mkdir -p "$work/save"
    DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS="$ncores" taskset -c "$cores" \
        "$binary" --width 1280 --height 720 --save-dir "$work/save" --frame-times "$work/frames.txt" \
        "$@" >"$work/game.log" 2>&1 &
    local pid=$!
    sleep "$warmup"
    kill -0 "$pid" 2>/dev/null || { echo "window_cpu: the game stopped early ($name)" >&2; cat "$work/game.log" >&2; exit 1; }
    local before after rss
    before=$(cpu_ticks "$pid")
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    rss=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
    kill -INT "$pid"
    wait "$pid" || true
    # Frames in the measured seconds: the frame times file's last SECONDS of real time.
    local frames
    frames=$(awk -v window="$seconds" '{ ms[NR] = $1 } END {
        total = 0; n = 0
        for (i = NR; i > 0 && total < window * 1000; --i) { total += ms[i]; ++n }
        print n }' "$work/frames.txt")
    awk -v name="$name" -v t0="$before" -v t1="$after" -v hz="$ticks" -v s="$seconds" -v f="$frames" -v rss="$rss" 'BEGIN {
        cpu = (t1 - t0) / hz
        printf "%-6s %5.1f fps, CPU %5.1f %% of a core, %6.2f ms a frame; max RSS %.1f MB\n", name, f / s, 100 * cpu / s, (f > 0 ? 1000 * cpu / f : 0), rss / 1024 }'
}

echo "window 1280x720, 60 fps cap, llvmpipe on cores $cores, $seconds s each:"
measure start
measure home --scene Home
measure run --scene GamePlay --autoplay
measure paused --scene GamePlay --input "$work/pause.txt"
