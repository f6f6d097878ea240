#!/usr/bin/env bash
# Makes the Debian package almanest_<version>_amd64.deb and prints its path.
#   scripts/package.sh               a release build of the program alone in build/release, then the package
#   scripts/package.sh BUILD_FOLDER  the package of a folder that is already built (the tests use this)
# The package lands in BUILD_FOLDER/deb/; install it with `sudo apt install ./build/release/deb/almanest_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# == 0)); then
  scripts/install-deps.sh
  build=build/release
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DALMANEST_BUILD_TESTS=OFF \
    -DALMANEST_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build"
else
  build=$1
fi
output="$build/deb"
mkdir -p "$output"
rm -f "$output"/almanest_*.deb
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$output" >&2
ls "$output"/almanest_*_amd64.deb
