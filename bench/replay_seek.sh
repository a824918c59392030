#!/usr/bin/env bash
# How long the replay viewer takes to seek in a replay, under Xvfb with Mesa's software
# renderer: for each length, a headless autopilot session of that many minutes is recorded,
# then watched in a 1280x720 window that seeks to its end at once (a scripted End key, half a
# second after opening), then, from 3 s on, to the start, to the end again, 5 s back and 5 s
# on, and quits; the viewer's own "seek to ... took N ms" lines are the figures: the first
# seek, and the slowest of the later ones (the medians of RUNS).
#   bench/replay_seek.sh [BINARY] [RUNS] [MINUTES...]   (default: build/quorvane 3 1 10)
set -euo pipefail

binary="${1:-$(dirname "$0")/../build/quorvane}"
runs="${2:-3}"
shift $(($# < 2 ? $# : 2))
minutes=(1 10)
if [[ $# -gt 0 ]]; then minutes=("$@"); fi
source "$(dirname "$0")/xvfb.sh" replay_seek 97 140 "$binary"

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
printf '0.5 key end\n3 key home\n3.5 key end\n4 key left\n4.5 key right\n5 key escape\n' >"$work/seeks.txt"

for m in "${minutes[@]}"; do
    rm -rf "$work/save"
    "$binary" --headless --autoplay --seed 2 --seconds $((m * 60)) --save-dir "$work/save" >/dev/null
    replay=$(ls "$work/save/replays/"*.qvreplay)
    for _ in $(seq 1 "$runs"); do
        DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 "$binary" --replay "$replay" --width 1280 --height 720 \
            --input "$work/seeks.txt" 2>&1 >/dev/null |
            sed -n 's/^replay: seek to .* took \([0-9]*\) ms.*/\1/p' >"$work/ms.txt"
        head -n 1 "$work/ms.txt" >>"$work/first.txt"
        tail -n +2 "$work/ms.txt" | sort -n | tail -n 1 >>"$work/later.txt"
    done
    echo "seek to the end of a ${m}-minute replay: $(median <"$work/first.txt") ms;" \
        "later seeks, the slowest: $(median <"$work/later.txt") ms"
    rm -f "$work/first.txt" "$work/later.txt"
done
