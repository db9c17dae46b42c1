#!/usr/bin/env bash
# Runs tvwatch once on the one-state benchmark map (bench/watch-maps.sh --tiny) and checks that
# it printed a figure and a floor for every interaction. Nothing it times is checked: the
# figures belong to the benchmarks, not to the tests.
# Usage: bench/watch-smoke.sh path/to/tvwatch path/to/terravex path/to/tvx OUTDIR
set -u
watch=$1
program=$2
tvx=$3
out=$4
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/watch-maps.sh" --tiny "$tvx" "$work/maps" || fail "the maps were not made"
report="$out/watch-smoke.txt"
"$watch" --program "$program" --maps "$work/maps" --repetitions 1 > "$report" 2>&1
status=$?
cat "$report"
[ "$status" -eq 0 ] || fail "tvwatch exited with status $status"
for id in scroll scroll-labelled zoom-1-2 zoom-2-1 usp-scroll usp-zoom-1-2 usp-zoom-2-1 \
          query-map query-db query-all find-address startup \
          scroll-2x scroll-labelled-2x query-all-2x zoom-1-2-2x zoom-2-1-2x; do
  # The id, the figure's median with its spread, the floor's, and their ratio.
  grep -Eq "^$id +[0-9.]+ \[[^]]*\] +[0-9.]+ \[[^]]*\] +[0-9.]+ " "$report" ||
    fail "no figure with its floor for $id"
  grep -E "^$id " "$report" | grep -q failed && fail "a sample of $id failed"
done
grep -q '^load average .* at the start, .* at the end$' "$report" || fail "no load average"
echo "bench watch smoke: passed"
