#!/usr/bin/env bash
# The browser build's budgets, measured (never asserted): the first play's download in gzip,
# page load to first frame and a run's frame times in headless Chromium on two cores, and
# 10 minutes of autoplay under node against the native build's CPU time.
#   bench/web_budgets.sh [NATIVE]     (NATIVE: the native program, default build/test/quorvane)
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/test/quorvane}
site=$(scripts/web-build.sh)
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >&2)
export NODE_PATH=$PWD/tests/web/node_modules

echo "== download for a first play (gzip -9 of what the page fetches)"
total=0
for file in index.html quorvane-page.js quorvane_web.js quorvane_web.wasm quorvane_web.data manifest.webmanifest; do
  raw=$(stat -c %s "$site/$file")
  packed=$(gzip -9 -c "$site/$file" | wc -c)
  total=$((total + packed))
  printf '%-22s %9d raw %9d gzip\n' "$file" "$raw" "$packed"
done
printf '%-22s %19d gzip (%.2f MB)\n' "all" "$total" "$(echo "$total / 1000000" | bc -l)"
cjk=$site/fonts/quorvane-cjk.ttf
printf '%-22s %9d raw %9d gzip (later, only for Chinese, Japanese or Korean text)\n' "fonts/quorvane-cjk.ttf" \
  "$(stat -c %s "$cjk")" "$(gzip -9 -c "$cjk" | wc -c)"

echo "== headless Chromium on two cores (SwiftShader)"
port=$((20000 + RANDOM % 20000))
python3 scripts/web-serve.py "$site" --port "$port" >/dev/null &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
sleep 1
taskset -c 0,1 node bench/web_budgets.js "http://127.0.0.1:$port/"

echo "== 10 minutes of autoplay: CPU seconds"
cpu() { /usr/bin/time -f '%U %S' "$@" 2>&1 >/dev/null | tail -1 | awk '{print $1 + $2}'; }
a=$(cpu "$native" --headless --autoplay --seed 1 --seconds 600 --save-dir "$(mktemp -d)")
b=$(cpu node build/web/quorvane.js --headless --autoplay --seed 1 --seconds 600 --save-dir "$(mktemp -d)")
echo "native $a s, node $b s: $(echo "$b / $a" | bc -l | cut -c1-4) times"
