#!/usr/bin/env bash
# Installs what the browser build and its test need, when missing: Debian's
# emscripten toolchain, Chromium for the browser test, and source entries so
# that `apt-get source` can fetch the libraries the browser build compiles.
# As root it uses apt-get; otherwise sudo; otherwise it prints what to install.
set -euo pipefail

# tcl: SQLite's one-file source is generated with tclsh. python3-fonttools cuts the CJK font
# down to the letters of the game's texts (fonts-wqy-microhei, the native build's CJK font).
wanted=(emscripten dpkg-dev xz-utils python3 tcl python3-fonttools fonts-wqy-microhei)
if [ "${1:-build}" = "test" ]; then wanted+=(chromium fonts-dejavu-core); fi

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "quorvane: not a Debian system; install emscripten (and chromium to test)" >&2
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  as_root=(false)
fi

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done

# `apt-get source` needs deb-src entries; a stock image has only deb ones.
# They mirror the binary entries, so sources match the installed release.
need_update=0
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ "${as_root[*]}" = "false" ]; then
    echo "quorvane: please add deb-src entries to apt's sources (for apt-get source)" >&2
    exit 1
  fi
  echo "quorvane: adding deb-src entries for apt-get source" >&2
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${as_root[@]}" tee /etc/apt/sources.list.d/quorvane-deb-src.sources >/dev/null
  else
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${as_root[@]}" tee /etc/apt/sources.list.d/quorvane-deb-src.list >/dev/null
  fi
  need_update=1
fi
[ ${#missing[@]} -eq 0 ] && [ $need_update -eq 0 ] && exit 0

if [ "${as_root[*]}" = "false" ]; then
  echo "quorvane: please install: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
if [ ${#missing[@]} -gt 0 ]; then
  echo "quorvane: installing ${missing[*]}" >&2
  "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
