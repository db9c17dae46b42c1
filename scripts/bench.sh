#!/usr/bin/env bash
# Times what the user waits for, seen from the screen: builds the release program with the
# benchmarks (scripts/build.sh bench), makes the benchmark maps and runs tvwatch (bench/watch)
# on them. Arguments go to tvwatch: --repetitions N (default 15), --quiet MS (150), --scenes
# ub,usp,ub2,startup, --verbose, --pictures DIR. Not part of the test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" bench >/dev/null
maps="$root/build/bench/watch-maps"
rm -rf "$maps"
"$root/bench/watch-maps.sh" "$root/build/bench/tools/tvx" "$maps"
exec "$root/build/bench/bench/watch/tvwatch" --program "$root/build/bench/terravex" \
  --maps "$maps" "$@"
