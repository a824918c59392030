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
source "$(dirname "$0")/xvfb.sh" launch_to_home 97 140 "$binary"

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
