#!/usr/bin/env bash
# Launch to an interactive home screen under Xvfb with Mesa's software renderer: wall time from
# starting the process to the first frame of the home screen written out (the first frame's
# screenshot, so the figure includes reading back and encoding one 1280x720 PNG: an upper
# bound). The home screen takes presses from its first frame (a tap closes the splash).
# Two figures, each the median of RUNS launches:
#   direct   --scene Home: the menu scene straight away
#   startup  the ordinary launch, through the start-up loader and its one-second wait
#   bench/launch_to_home.sh [BINARY] [RUNS]
set -euo pipefail

binary="${1:-$(dirname "$0")/../build/quorvane}"
runs="${2:-5}"
work="$(mktemp -d /tmp/quorvane-launch-XXXXXX)"
xvfb_pid=""
cleanup() {
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

command -v Xvfb >/dev/null || { echo "launch_to_home: Xvfb is not installed (apt-get install xvfb)" >&2; exit 2; }
[[ -x "$binary" ]] || { echo "launch_to_home: no game binary at $binary" >&2; exit 2; }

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
[[ -n "$display" ]] || { echo "launch_to_home: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 2; }

# Milliseconds from the launch to the line that says the frame at game time AT was written.
launch_ms() {
    local at=$1; shift
    rm -rf "$work/save"
    local start end
    start=$(date +%s%N)
    while IFS= read -r line; do
        if [[ "$line" == *"screenshot saved"* ]]; then end=$(date +%s%N); fi
    done < <(DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 "$binary" --width 1280 --height 720 --no-vsync \
                 --save-dir "$work/save" --screenshot "$work/frame.png" --at "$at" "$@" 2>&1)
    [[ -n "${end:-}" ]] || { echo "launch_to_home: no frame was written" >&2; exit 1; }
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

direct=$(for _ in $(seq 1 "$runs"); do launch_ms 0 --scene Home; done | median)
# The loader opens Home after one second of game time; the first frame past it is Home's.
startup=$(for _ in $(seq 1 "$runs"); do launch_ms 1.02; done | median)
echo "launch to home (direct, --scene Home): ${direct} ms  (goal 300 ms)"
echo "launch to home (through the start-up loader's 1 s wait): ${startup} ms"
