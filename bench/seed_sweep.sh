#!/usr/bin/env bash
# Plays many seeds with the autopilot, in parallel, and lists every run that
# left the road, lost a life or lost, with its report. The autopilot is meant
# to play every seed through: each listed run is a fault of the track or of
# the autopilot, to be explained.
#   bench/seed_sweep.sh [--binary FILE] [--first N] [--count N] [--seconds S] [--jobs N]
# Defaults: build/release/quorvane (built by ./play), seeds 1 to 1000, 300 s, all cores.
# Exits 1 when a run is listed, 2 when a run failed to report.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
binary="$here/../build/release/quorvane"
first=1
count=1000
seconds=300
jobs=$(nproc 2>/dev/null || echo 2)
while [[ $# -gt 0 ]]; do
    case "$1" in
        --binary) binary="$2"; shift 2 ;;
        --first) first="$2"; shift 2 ;;
        --count) count="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
        *) echo "seed_sweep: unknown option $1" >&2; exit 2 ;;
    esac
done
[[ -x "$binary" ]] || { echo "seed_sweep: no game binary at $binary (run ./play --headless once, or pass --binary)" >&2; exit 2; }

work="$(mktemp -d /tmp/quorvane-sweep-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# One run: a save folder of its own, so runs neither share progress nor wait on each other.
play_one() {
    local binary=$1 seconds=$2 work=$3 seed=$4
    mkdir -p "$work/save-$seed"
    if ! "$binary" --headless --autoplay --seed "$seed" --seconds "$seconds" --save-dir "$work/save-$seed" \
        >"$work/$seed.json" 2>"$work/$seed.err"; then
        echo "{\"seed\": $seed, \"result\": \"failed\"}" >"$work/$seed.json"
    fi
    rm -rf "$work/save-$seed"
}
export -f play_one

start=$(date +%s%N)
seq "$first" $((first + count - 1)) | xargs -P "$jobs" -I{} bash -c 'play_one "$@"' _ "$binary" "$seconds" "$work" {}
elapsed_ms=$((($(date +%s%N) - start) / 1000000))

# The report is one flat JSON line; these are plain number and text fields of it.
field() { sed -n "s/.*\"$2\": \"\{0,1\}\([^,\"}]*\).*/\1/p" "$1"; }

listed=0 failed=0 hits=0
for seed in $(seq "$first" $((first + count - 1))); do
    report="$work/$seed.json"
    result=$(field "$report" result)
    if [[ "$result" == failed || -z "$result" ]]; then
        failed=$((failed + 1))
        echo "seed $seed: the game failed: $(head -c 300 "$work/$seed.err")"
        continue
    fi
    run_hits=$(field "$report" hits)
    hits=$((hits + run_hits))
    if [[ "$result" != running || "$run_hits" != 0 ]]; then
        listed=$((listed + 1))
        echo "seed $seed: result $result, hits $run_hits, lives_left $(field "$report" lives_left)," \
             "chunks_laid $(field "$report" chunks_laid), chunks_removed $(field "$report" chunks_removed)," \
             "turns $(field "$report" turns), level $(field "$report" level), score $(field "$report" score)"
    fi
done
printf 'seed_sweep: %d seeds from %d, %s s each, %d jobs, %d.%01d s wall: %d listed, %d hits, %d failed\n' \
    "$count" "$first" "$seconds" "$jobs" $((elapsed_ms / 1000)) $((elapsed_ms % 1000 / 100)) "$listed" "$hits" "$failed"
[[ $failed -eq 0 ]] || exit 2
[[ $listed -eq 0 ]] || exit 1
