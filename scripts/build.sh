#!/usr/bin/env bash
# Configures and builds one build folder: build.sh DIR [cmake options...]
# QV_TARGETS="a b" limits the build to those targets. The folder is configured
# again when the options differ from those it was configured with.
set -euo pipefail
dir=$1; shift
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
options="$*"
if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$dir/.qv-options" 2>/dev/null)" != "$options" ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  printf '%s' "$options" > "$dir/.qv-options"
fi
targets=()
for t in ${QV_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$dir" -j "$jobs" "${targets[@]}"
