#!/usr/bin/env bash
# Builds the Debian package of Terravex from a release build: build/package/terravex_*.deb.
# Its dependencies are those of the programs, as dpkg-shlibdeps finds them.
# Install it with: apt-get install ./build/package/terravex_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
mkdir -p "$root/build/package"
cd "$root/build/package"
cpack --config "$root/build/release/CPackConfig.cmake" -B "$root/build/package"
ls "$root"/build/package/terravex_*.deb
