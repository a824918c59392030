#!/usr/bin/env bash
# Power cuts under the saved progress store: the test's file layer cuts the power at a random
# call and drops or tears every unsynced write, then the store is reopened and checked (sound
# file, nothing set aside, no statistic below its last sync). ./run-tests runs 300 trials; this
# runs as many as asked.
#   bench/power_loss.sh [--binary FILE] [--trials N]
# Defaults: build/test/tests/platform_tests (built with -DQV_TESTS=ON), 10000 trials.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
binary="$here/../build/test/tests/platform_tests"
trials=10000
while [[ $# -gt 0 ]]; do
    case "$1" in
        --binary) binary="$2"; shift 2 ;;
        --trials) trials="$2"; shift 2 ;;
        -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
        *) echo "power_loss: unknown option $1" >&2; exit 2 ;;
    esac
done
[[ -x "$binary" ]] || { echo "power_loss: no test binary at $binary" >&2; exit 2; }

out="$(mktemp)"
trap 'rm -f "$out"' EXIT
start=$(date +%s%N)
status=0
QV_POWER_LOSS_TRIALS="$trials" "$binary" --gtest_filter='PowerLossTest.APowerCut*' >"$out" 2>&1 || status=$?
grep -E '^power loss|Failure|trial [0-9]+$' "$out" || true
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
printf 'power_loss: %d trials, %d.%01d s wall, %s\n' "$trials" $((elapsed_ms / 1000)) $((elapsed_ms % 1000 / 100)) \
    "$([[ $status -eq 0 ]] && echo passed || echo FAILED)"
exit "$status"
