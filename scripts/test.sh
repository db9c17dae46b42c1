#!/usr/bin/env bash
# Builds what is missing and runs the whole test suite through CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" test
# The fuzz targets (clang, a tree of their own): the suite runs each for a few seconds.
"$root/scripts/fuzz.sh" --build
cd "$root/build/test"
ctest --output-on-failure -j "${TERRAVEX_JOBS:-$(nproc 2>/dev/null || echo 2)}" "$@"
