#!/usr/bin/env bash
# Launch to first frame in window mode under Xvfb with Mesa's software
# renderer: the time from starting the game until the screenshot of its
# first frame is on disk. Prints the median of RUNS launches.
#   bench/launch_time.sh [BINARY] [RUNS]
set -euo pipefail

binary="${1:-$(dirname "$0")/../build/quorvane}"
runs="${2:-5}"
cores="${QV_BENCH_CORES:-0,1}"
work="$(mktemp -d /tmp/quorvane-bench-XXXXXX)"
xvfb_pid=""
cleanup() {
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

command -v Xvfb >/dev/null || { echo "launch_time: Xvfb is not installed (apt-get install xvfb)" >&2; exit 2; }
[[ -x "$binary" ]] || { echo "launch_time: no game binary at $binary" >&2; exit 2; }

display=""
for n in $(seq 141 180); do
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
[[ -n "$display" ]] || { echo "launch_time: Xvfb did not start" >&2; exit 2; }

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
