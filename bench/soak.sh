#!/usr/bin/env bash
# Long play under the sanitizers: bench/soak.sh [TOTAL_GAME_SECONDS=7200] [RUN_SECONDS=600]
# Plays TOTAL seconds of game time headless with the autopilot, as repeated processes of RUN
# seconds on one save folder (the statistics grow across them), in the sanitizer build. Each
# process plays whole game loops: the autopilot loses 90 s into each run, answers the revive
# offer (a video, no thanks, or a stored revive, by turns) and plays again. Prints each
# report's key fields, checks that each run made exactly RUN x 60 frames and reported no
# warnings, and gives the resident memory at the start, after 10 % and at the end, and its peak.
# Under AddressSanitizer the figures include its shadow memory and its quarantine of freed blocks
# (up to 256 MB), which fills over the first minutes; RUN=TOTAL plays it all in one process.
# Not part of ./run-tests: it takes minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
total=${1:-7200}
each=${2:-600}
QV_TARGETS=quorvane scripts/build.sh build/sanitize -DQV_TESTS=ON -DQV_BENCH=OFF -DQV_SANITIZE=ON >/dev/null
binary=build/sanitize/quorvane
saves=$(mktemp -d /tmp/quorvane-soak-XXXXXX)
samples=$saves/rss.txt
trap 'rm -rf "$saves"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

runs=$(( (total + each - 1) / each ))
played=0 failures=0 start=$(date +%s.%N)
for ((run = 1; run <= runs; ++run)); do
  seconds=$(( total - played < each ? total - played : each ))
  revives=(video none stored)
  "$binary" --headless --autoplay --seed "$run" --seconds "$seconds" --save-dir "$saves/progress" \
    --runs 1000000 --lose-after 90 --revive "${revives[$((run % 3))]}" \
    >"$saves/report.json" 2>"$saves/stderr.txt" &
  pid=$!
  # Resident memory every half second, with the wall time of the sample.
  while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && echo "$(date +%s.%N) $rss" >>"$samples"
    sleep 0.5
  done
  status=0; wait "$pid" || status=$?
  report=$(cat "$saves/report.json")
  frames=$(sed -n 's/.*"frames": \([0-9]*\).*/\1/p' <<<"$report")
  printf 'run %d (%d s): exit %d, %s\n' "$run" "$seconds" "$status" \
    "$(grep -oE '"(frames|result|chunks_removed|stat_distance_run|hits|warnings)": (\[[^]]*\]|"[^"]*"|[0-9.]+)' <<<"$report" | tr '\n' ' ')"
  if [ "$status" -ne 0 ] || [ "$frames" != "$((seconds * 60))" ] || ! grep -q '"warnings": \[\]' <<<"$report"; then
    failures=$((failures + 1))
    echo "  FAULT: expected exit 0, $((seconds * 60)) frames and no warnings; stderr:"; tail -20 "$saves/stderr.txt"
  fi
  played=$((played + seconds))
done
wall=$(echo "$(date +%s.%N) - $start" | bc)
echo "played $played s of game time in $runs runs, ${wall%.*} s wall"
# Start, 10 % and end are taken along the soak's wall time (second pass over the samples).
awk '
  NR == FNR { if (FNR == 1) t0 = $1; t1 = $1; next }
  # "Start" is a second in: at exec the sanitizers have not mapped their memory yet.
  $1 - t0 >= 1 && !first { first = $2 }
  $1 - t0 >= (t1 - t0) / 10 && !tenth { tenth = $2 }
  { last = $2; if ($2 > peak) peak = $2 }
  END { printf "RSS: start %.1f MB, after 10%% %.1f MB, end %.1f MB, peak %.1f MB\n", first / 1024, tenth / 1024, last / 1024, peak / 1024 }
' "$samples" "$samples"
[ "$failures" -eq 0 ] || { echo "$failures runs faulty"; exit 1; }
