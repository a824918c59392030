#!/usr/bin/env bash
# Runs each fuzz target of a QV_FUZZ build: fuzz/run.sh BUILD_DIR RUNS [libFuzzer options...]
# Corpora grow in BUILD_DIR/fuzz-corpus/<target>, seeded from fuzz/corpus/; a crash is kept in
# BUILD_DIR/fuzz-crashes/ and fails the script. Add each crash to the tests as a regression case.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1; runs=$2; shift 2
bin=$build/fuzz
corpora=$build/fuzz-corpus
crashes=$build/fuzz-crashes
mkdir -p "$crashes"

targets=(input_script_fuzz replay_file_fuzz store_load_fuzz)
[ -x "$bin/text_layout_fuzz" ] && targets+=(text_layout_fuzz)

for target in "${targets[@]}"; do
  corpus=$corpora/$target
  mkdir -p "$corpus"
  case $target in
    input_script_fuzz) cp -n fuzz/corpus/input_script/* "$corpus"/ ;;
    replay_file_fuzz) cp -n fuzz/corpus/replay_file/* "$corpus"/ ;;
    text_layout_fuzz) cp -n fuzz/corpus/text_layout/* "$corpus"/ ;;
    store_load_fuzz) "$bin/store_fuzz_seeds" "$corpus" ;;
  esac
  echo "== $target: $runs runs"
  # Leaks are the sanitizer build's business; here a leak in SDL's font stack would stop the run.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$bin/$target" -runs="$runs" -max_len=65536 -timeout=25 -rss_limit_mb=2048 \
      -artifact_prefix="$crashes/$target-" -print_final_stats=1 "$@" "$corpus" 2>"$build/$target.log" ||
    { tail -40 "$build/$target.log"; echo "fuzz: $target failed; the input is in $crashes" >&2; exit 1; }
  grep -E "^stat::number_of_executed_units|^Done" "$build/$target.log" | tail -2 || true
  echo "corpus: $(find "$corpus" -type f | wc -l) inputs"
done
