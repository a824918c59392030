#!/usr/bin/env bash
# Frame time of window mode under Xvfb with Mesa's software renderer, on two
# cores: runs the run scene for SECONDS of game time and prints the median
# and 99th percentile frame milliseconds.
#   bench/window_frame_time.sh [BINARY] [SECONDS]
set -euo pipefail

binary="${1:-$(dirname "$0")/../build/quorvane}"
seconds="${2:-20}"
cores="${QV_BENCH_CORES:-0,1}"
work="$(mktemp -d /tmp/quorvane-bench-XXXXXX)"
xvfb_pid=""
cleanup() {
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

command -v Xvfb >/dev/null || { echo "window_frame_time: Xvfb is not installed (apt-get install xvfb)" >&2; exit 2; }
[[ -x "$binary" ]] || { echo "window_frame_time: no game binary at $binary" >&2; exit 2; }

display=""
for n in $(seq 97 140); do
    [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]] && continue
    Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
        [[ -S "/tmp/.X11-unix/X$n" ]] && { display=":$n"; break; }
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n "$display" ]] && break
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
[[ -n "$display" ]] || { echo "window_frame_time: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 2; }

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
