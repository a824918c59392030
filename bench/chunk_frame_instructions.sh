#!/usr/bin/env bash
# Instructions of each chunk frame (callgrind, the game's frame without the autopilot), from
# BM_ChunkFrameInstructions: the heaviest and the 99th percentile of the chunk frames, the
# same by what the frame did (laid, removed, made objects, the frame after a change), and
# the median of the other frames sampled as the baseline. Keep the dumps with QV_KEEP=DIR.
#   bench/chunk_frame_instructions.sh [BENCH_BINARY]
set -euo pipefail

bench="${1:-$(dirname "$0")/../build/test/bench/quorvane_bench}"
[[ -x "$bench" ]] || { echo "chunk_frame_instructions: no benchmark binary at $bench" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "chunk_frame_instructions: valgrind is missing" >&2; exit 2; }
work="${QV_KEEP:-$(mktemp -d /tmp/quorvane-chunk-frames-XXXXXX)}"
mkdir -p "$work"
[[ -n "${QV_KEEP:-}" ]] || trap 'rm -rf "$work"' EXIT

valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/cg.out" \
    "$bench" --benchmark_filter=ChunkFrameInstructions >/dev/null 2>"$work/cg.log"

# One line per dumped frame: its instructions and what it did.
for dump in "$work"/cg.out.*; do
    awk '/^desc: Trigger: Client Request: frame/ { kinds = $NF; frame = $(NF - 1) }
         /^(summary|totals):/ { total = $2 }
         END { if (kinds != "") print total, frame, kinds }' "$dump"
done | sort -n >"$work/frames"

awk '{ kinds = $3; if (kinds == "other") { other[++o] = $1; next }
       chunk[++c] = $1; worst = $2 " " $3
       n = split(kinds, part, ",")
       for (i = 1; i <= n; ++i) { k = part[i]; count[k]++; if ($1 > most[k]) most[k] = $1 } }
     END {
       p99 = int(c * 0.99) + 1; if (p99 > c) p99 = c
       printf "chunk frames: %d, heaviest %d instructions (frame %s), p99 %d, p50 %d\n",
              c, chunk[c], worst, chunk[p99], chunk[int(c / 2) + 1]
       for (k in count) printf "  %s: %d frames, heaviest %d\n", k, count[k], most[k]
       printf "other frames sampled: %d, median %d instructions\n", o, other[int(o / 2) + 1]
     }' "$work/frames"
