#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh release|test|bench [TREE]
# (TREE defaults to build/KIND).
set -euo pipefail
kind=${1:-release}
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${2:-$root/build/$kind}
jobs=${TERRAVEX_JOBS:-$(nproc 2>/dev/null || echo 2)}
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  test) flags=(-DCMAKE_BUILD_TYPE=Debug -DTERRAVEX_SANITIZE=ON -DTERRAVEX_TESTS=ON) ;;
  bench) flags=(-DCMAKE_BUILD_TYPE=Release -DTERRAVEX_BENCH=ON) ;;
  *) echo "usage: scripts/build.sh release|test|bench [TREE]" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$tree" "${flags[@]}" >/dev/null
cmake --build "$tree" -j "$jobs"
