#!/usr/bin/env bash
# Runs every fuzz target for a long time, by hand: bench/fuzz_long.sh [SECONDS_EACH] (default 3600).
# Uses all cores (one job per core); corpora and crashes stay in build/fuzz for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3600}
CC=clang CXX=clang++ QV_TARGETS="input_script_fuzz store_load_fuzz store_fuzz_seeds text_layout_fuzz" \
  scripts/build.sh build/fuzz -DQV_FUZZ=ON -DQV_TESTS=OFF -DQV_BENCH=OFF
jobs=$(nproc 2>/dev/null || echo 2)
fuzz/run.sh build/fuzz -1 -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs"
