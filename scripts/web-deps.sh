#!/usr/bin/env bash
# Builds the C libraries the browser build links, once, from Debian's source
# packages, with Debian's emscripten: zlib, SQLite, FreeType, HarfBuzz, SDL2
# and SDL2_ttf, installed into a prefix that later builds reuse.
#   web-deps.sh            prints the prefix (building what is missing first)
# QV_WEB_DEPS moves the cache (default: ~/.cache/quorvane/web-deps).
# Emscripten's own "ports" download from the internet; these do not.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/web-packages.sh" build >&2

# Emscripten's tools run on node and need Debian's node modules (acorn), which a node that
# did not come from Debian does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
emversion=$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null | tr -d '"' || echo unknown)
# A new emscripten gets a new cache: its objects would not link with the old ones.
cache=${QV_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvane/web-deps-$emversion}
prefix=$cache/prefix
sources=$cache/sources
mkdir -p "$prefix/include" "$prefix/lib" "$sources"
# Every library is compiled the way the game is: no contracted floating point.
flags="-O2 -ffp-contract=off"

log() { echo "quorvane web deps: $*" >&2; }

# Unpacks one Debian source package into $sources (once) and prints its folder.
fetch() {
  local package=$1 folder
  folder=$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -1)
  if [ -z "$folder" ]; then
    log "apt-get source $package"
    (cd "$sources" && apt-get source -qq "$package" >/dev/null 2>"$sources/$package.log") ||
      { cat "$sources/$package.log" >&2; exit 1; }
    folder=$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -1)
  fi
  echo "$folder"
}

built() { [ -f "$prefix/.done-$1" ]; }
mark() { touch "$prefix/.done-$1"; log "$1 built"; }

if ! built zlib; then
  src=$(fetch zlib zlib-)
  # Its CMake file insists on a shared library and examples; the sources are plain C.
  out=$cache/obj/zlib; rm -rf "$out"; mkdir -p "$out"
  printf '%s\n' adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
    uncompr zutil | xargs -P "$jobs" -I{} emcc $flags -DHAVE_UNISTD_H -c "$src/{}.c" -o "$out/{}.o"
  emar rcs "$prefix/lib/libz.a" "$out"/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  mark zlib
fi

if ! built sqlite; then
  src=$(fetch sqlite3 sqlite3-)
  # The one-file amalgamation is generated from the source tree (with the host's tclsh).
  if [ ! -f "$src/sqlite3.c" ]; then
    log "generating the SQLite amalgamation"
    (cd "$src" && ./configure >/dev/null && make -s sqlite3.c >/dev/null)
  fi
  out=$cache/obj/sqlite; rm -rf "$out"; mkdir -p "$out"
  # The browser's file system has no other process to share a lock or a WAL index with.
  emcc $flags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$src/sqlite3.c" -o "$out/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$src/sqlite3.h" "$prefix/include/"
  mark sqlite
fi

if ! built freetype; then
  src=$(fetch freetype freetype-)
  # Its gzip module uses the zlib above: without one it compiles its own copy of zlib's code,
  # whose symbols clash with zlib's at the game's link. Its generated configuration misses
  # unistd.h under emscripten, which its file access needs.
  emcmake cmake -S "$src" -B "$cache/obj/freetype" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_C_FLAGS="$flags -include unistd.h -include fcntl.h" -DBUILD_SHARED_LIBS=OFF \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$cache/freetype.log" 2>&1 ||
    { cat "$cache/freetype.log" >&2; exit 1; }
  cmake --build "$cache/obj/freetype" -j "$jobs" >>"$cache/freetype.log" 2>&1 &&
    cmake --install "$cache/obj/freetype" >>"$cache/freetype.log" 2>&1 ||
    { tail -30 "$cache/freetype.log" >&2; exit 1; }
  mark freetype
fi

if ! built harfbuzz; then
  src=$(fetch harfbuzz harfbuzz-)
  # HarfBuzz builds from one amalgamated source; FreeType serves its fonts to SDL2_ttf.
  out=$cache/obj/harfbuzz; rm -rf "$out"; mkdir -p "$out" "$prefix/include/harfbuzz"
  em++ $flags -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHB_NO_MT -I"$prefix/include/freetype2" \
    -c "$src/src/harfbuzz.cc" -o "$out/harfbuzz.o"
  emar rcs "$prefix/lib/libharfbuzz.a" "$out/harfbuzz.o"
  cp "$src"/src/hb.h "$src"/src/hb-*.h "$prefix/include/harfbuzz/"
  mark harfbuzz
fi

if ! built sdl2; then
  src=$(fetch libsdl2 libsdl2-2.)
  emcmake cmake -S "$src" -B "$cache/obj/sdl2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_C_FLAGS="$flags" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    >"$cache/sdl2.log" 2>&1 || { tail -40 "$cache/sdl2.log" >&2; exit 1; }
  cmake --build "$cache/obj/sdl2" -j "$jobs" >>"$cache/sdl2.log" 2>&1 &&
    cmake --install "$cache/obj/sdl2" >>"$cache/sdl2.log" 2>&1 || { tail -30 "$cache/sdl2.log" >&2; exit 1; }
  mark sdl2
fi

if ! built sdl2_ttf; then
  src=$(fetch libsdl2-ttf libsdl2-ttf-)
  out=$cache/obj/sdl2_ttf; rm -rf "$out"; mkdir -p "$out"
  emcc $flags -DTTF_USE_HARFBUZZ=1 -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" \
    -I"$prefix/include/harfbuzz" -c "$src/SDL_ttf.c" -o "$out/SDL_ttf.o"
  emar rcs "$prefix/lib/libSDL2_ttf.a" "$out/SDL_ttf.o"
  cp "$src/SDL_ttf.h" "$prefix/include/SDL2/"
  mark sdl2_ttf
fi

# Header-only libraries come from the host's Debian packages (they hold no machine code).
if ! built headers; then
  mkdir -p "$prefix/include/stb" "$prefix/include/GL" "$prefix/include/KHR"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp /usr/include/stb/stb_image_write.h /usr/include/stb/stb_image.h "$prefix/include/stb/" 2>/dev/null ||
    cp /usr/include/stb/stb_image_write.h "$prefix/include/stb/"
  cp /usr/include/GL/glcorearb.h "$prefix/include/GL/"
  cp /usr/include/KHR/khrplatform.h "$prefix/include/KHR/"
  mark headers
fi
echo "$prefix"
