#!/usr/bin/env bash
# Installs the Debian packages a purpose needs ("build" or "test"), when missing.
# As root it uses apt-get; otherwise sudo; otherwise it prints what to install.
set -euo pipefail

build_packages=(cmake g++ make pkg-config libsqlite3-dev libsdl2-dev libsdl2-ttf-dev libharfbuzz-dev
                libstb-dev zlib1g-dev nlohmann-json3-dev libgl-dev libgl1-mesa-dri fonts-dejavu-core
                fonts-wqy-microhei)
# ccache only speeds rebuilds: the build uses it when it is there.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth clang libclang-rt-14-dev ccache)

wanted=("${build_packages[@]}")
if [ "${1:-build}" = "test" ]; then wanted+=("${test_packages[@]}"); fi

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "quorvane: not a Debian system; install these packages or their equivalents: ${wanted[*]}" >&2
  exit 0
fi

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "quorvane: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  apt=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  apt=(sudo apt-get)
else
  echo "quorvane: please install: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# A fresh machine may have no package lists yet; refresh them only when the install fails.
if ! "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; then
  "${apt[@]}" update
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
fi
