#!/usr/bin/env bash
# Builds the Debian package of Terravex from a release build: build/package/terravex_*.deb.
# Its dependencies are those of the programs, as dpkg-shlibdeps finds them.
# Install it with: apt-get install ./build/package/terravex_*.deb
#   scripts/package.sh [TREE [OUT]]  the release tree (default build/release) and the folder
#                                    the package is written to (default build/package)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=$(realpath -m "${1:-$root/build/release}")
out=$(realpath -m "${2:-$root/build/package}")
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release "$tree"
mkdir -p "$out"
cd "$out"
cpack --config "$tree/CPackConfig.cmake" -B "$out"
ls "$out"/terravex_*.deb
