#!/usr/bin/env bash
# Builds the browser version: the libraries once (scripts/web-deps.sh), then the game with
# Debian's emscripten into build/web, and lays out the site, a plain static folder, in
# build/web/site. Prints the site's folder. build/web/quorvane.js is the headless game for node.
#   QV_WEB_BUILD=DIR   builds in DIR instead of build/web
set -euo pipefail
cd "$(dirname "$0")/.."
# The header-only libraries (JSON, stb, GL's declarations) come from the native build's packages.
scripts/packages.sh build >&2
deps=$(scripts/web-deps.sh)
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
dir=${QV_WEB_BUILD:-build/web}

mkdir -p "$dir"
if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$dir/.qv-deps" 2>/dev/null)" != "$deps" ]; then
  echo "quorvane: configuring the browser build in $dir" >&2
  emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DQV_WEB_DEPS="$deps" -DQV_TESTS=OFF -DQV_BENCH=OFF >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log" >&2; exit 1; }
  printf '%s' "$deps" > "$dir/.qv-deps"
fi
cmake --build "$dir" -j "$jobs" --target quorvane quorvane_web >&2

# The site is laid out beside the old one and swapped in whole.
site=$dir/site
rm -rf "$site.new"
mkdir -p "$site.new"
cp web/index.html web/quorvane-page.js web/quorvane-replays.js web/manifest.webmanifest "$site.new/"
cp "$dir/quorvane_web.js" "$dir/quorvane_web.wasm" "$dir/quorvane_web.data" "$site.new/"
python3 scripts/web-icons.py "$site.new"
# The CJK font, fetched only when such text is first drawn: kept out of the offline copy's
# first download (the worker keeps it once the page fetched it), in the build's name all the same.
/usr/bin/python3 scripts/web-cjk-font.py "$site.new/fonts"
files=$(cd "$site.new" && find . -maxdepth 1 -type f -printf '%P\n' | sort)
build=$(cd "$site.new" && find . -type f | sort | xargs cat | sha256sum | cut -c1-16)
list="'./'"
for file in $files; do list="$list, '$file'"; done
sed -e "s/@BUILD@/$build/" -e "s|@FILES@|$list|" web/service-worker.js > "$site.new/service-worker.js"
rm -rf "$site.old"
[ -d "$site" ] && mv "$site" "$site.old"
mv "$site.new" "$site"
rm -rf "$site.old"
echo "$site"
