#!/usr/bin/env bash
# How long the replay viewer takes to seek to the end of a replay, under Xvfb with Mesa's
# software renderer: for each length, a headless autopilot session of that many minutes is
# recorded, then watched in a 1280x720 window that seeks to its end at once (a scripted End
# key) and quits there; the viewer's own "seek to ... took N ms" line is the figure (the
# median of RUNS).
#   bench/replay_seek.sh [BINARY] [RUNS] [MINUTES...]   (default: build/quorvane 3 1 10)
set -euo pipefail

binary="${1:-$(dirname "$0")/../build/quorvane}"
runs="${2:-3}"
shift $(($# < 2 ? $# : 2))
minutes=(1 10)
if [[ $# -gt 0 ]]; then minutes=("$@"); fi
source "$(dirname "$0")/xvfb.sh" replay_seek 97 140 "$binary"

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
printf '0.5 key end\n' >"$work/end.txt"

for m in "${minutes[@]}"; do
    rm -rf "$work/save"
    "$binary" --headless --autoplay --seed 2 --seconds $((m * 60)) --save-dir "$work/save" >/dev/null
    replay=$(ls "$work/save/replays/"*.qvreplay)
    ms=$(for _ in $(seq 1 "$runs"); do
        DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 "$binary" --replay "$replay" --width 1280 --height 720 \
            --input "$work/end.txt" --quit-at-end 2>&1 >/dev/null |
            sed -n 's/^replay: seek to .* took \([0-9]*\) ms.*/\1/p'
    done | median)
    echo "seek to the end of a ${m}-minute replay: ${ms} ms"
done
