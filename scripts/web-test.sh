#!/usr/bin/env bash
# The browser build's tests: builds it (the libraries from the cache), then checks that the
# headless build under node gives the native build's numbers (NATIVE: the native program,
# default build/test/quorvane) and plays the page in headless Chromium on a phone viewport, its
# replays too (downloaded and re-simulated by NATIVE, NATIVE's opened in the page).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-packages.sh test >&2
site=$(scripts/web-build.sh)
# The browser driver (no browser of its own: it drives Debian's chromium).
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >&2)
export NODE_PATH=$PWD/tests/web/node_modules
echo "== browser build: the same numbers natively and under node"
QV_NATIVE=${NATIVE:-build/test/quorvane} QV_WASM=build/web/quorvane.js node --test tests/web/node_parity_test.js
echo "== browser build: a phone in headless Chromium"
QV_WEB_SITE=$site node --test tests/web/browser_test.js
echo "== browser build: replays downloaded from the page and opened in it"
QV_WEB_SITE=$site QV_NATIVE=${NATIVE:-build/test/quorvane} QV_WASM=build/web/quorvane.js node --test tests/web/browser_replay_test.js
