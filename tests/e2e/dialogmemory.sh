#!/usr/bin/env bash
# Query DataBase opened and closed 200 times by real X input (Alt+C, Q, then Esc) on the
# benchmark map of 18300 places (bench/make-bench-map.sh): after the first ten openings the
# program's memory stays where it was. The resident size is read from /proc; in the sanitizer
# build, whose allocator keeps what it has taken, the bytes of the live allocations are read
# as well (gdb asks the sanitizer's allocator), and it is those that must not grow.
set -u
. "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
tvx=$(dirname "$program")/tools/tvx
"$root/bench/make-bench-map.sh" "$tvx" "$work" > "$work/make.log" 2>&1 ||
  fail "the benchmark map was not made: $(tail -n 3 "$work/make.log")"
cp "$data/title.bmp" "$work/"
printf '[Terravex]\ncode=ub\nMiniWnd=0\n' > "$work/win.ini"

(cd "$work" && exec "$program") &
pid=$!
main=$(wait_window '^Terravex US Counties$' 60) || fail "the main window did not appear"
wait_painted "$main" 30 || fail "the main window shows no picture"

resident() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$pid/status"; }
# The bytes the sanitizer's allocator holds for live allocations, or nothing outside that build.
live_heap() {
  gdb -p "$pid" -batch -nx -iex 'set auto-load off' \
    -ex 'print (unsigned long) __sanitizer_get_current_allocated_bytes()' 2> /dev/null |
    sed -n 's/^\$1 = \([0-9]*\)$/\1/p'
}

open_and_close() {
  xdotool windowfocus --sync "$main" 2> /dev/null
  xdotool key alt+c
  wait_menu "$pid" 10 || fail "opening $1: Alt+C opened no menu"
  xdotool key q
  query=$(wait_window '^Query Places$' 30) || fail "opening $1: Query Places did not open"
  if [ "$1" -eq 1 ]; then
    wait_painted "$query" 20 || fail "Query Places shows no picture"
    import -window "$query" "$out/e2e-dialogmemory-query.png" 2> /dev/null
  fi
  xdotool windowfocus --sync "$query" 2> /dev/null
  xdotool key Escape
  wait_gone '^Query Places$' 20 || fail "opening $1: Esc left Query Places open"
}

# Qt's painting threads start when a fill finds none free and end after a while idle, each
# holding a little of its own while it runs: every thread seen is noted after each opening.
note_threads() { ls "/proc/$pid/task" >> "$work/threads"; }
threads_now() { sort -u "$work/threads" > "$work/threads.$1"; }
# The threads that started after the moment $1 was noted.
threads_since() { sort -u "$work/threads" | comm -13 "$work/threads.$1" - | wc -l; }

warm_up=10
half=100
openings=200
for ((i = 1; i <= warm_up; i++)); do open_and_close "$i"; note_threads; done
rss_before=$(resident)
heap_before=$(live_heap)
threads_now before
for ((i = warm_up + 1; i <= half; i++)); do open_and_close "$i"; note_threads; done
heap_half=$(live_heap)
threads_now half
for ((i = half + 1; i <= openings; i++)); do open_and_close "$i"; note_threads; done
rss_after=$(resident)
heap_after=$(live_heap)
kill -0 "$pid" 2> /dev/null || fail "the program ended"
started=$(threads_since before)
started_late=$(threads_since half)
echo "resident after $warm_up openings: $rss_before kB, after $openings: $rss_after kB;" \
  "threads started after opening $warm_up: $started, after $half: $started_late"

if [ -n "$heap_before" ] && [ -n "$heap_half" ] && [ -n "$heap_after" ]; then
  echo "live heap after $warm_up, $half and $openings openings: $heap_before, $heap_half," \
    "$heap_after bytes"
  # Qt keeps 88 bytes for each time the main window is activated, until it closes; each thread
  # that started may hold 16 KB.
  grown=$((heap_after - heap_before))
  [ "$grown" -le $((32 * 1024 + 16 * 1024 * started)) ] ||
    fail "the live heap grew by $grown bytes over $((openings - warm_up)) openings ($started threads started)"
  grown=$((heap_after - heap_half))
  [ "$grown" -le $((16 * 1024 + 16 * 1024 * started_late)) ] ||
    fail "the live heap grew by $grown bytes over the last $((openings - half)) openings ($started_late threads started)"
  # The sanitizer's allocator keeps the pages of each size of block it has handed out.
  limit=8192
else
  grep -q libasan "/proc/$pid/maps" &&
    fail "gdb could not read the sanitizer's heap (scripts/setup.sh installs gdb)"
  limit=1024
fi
# Each thread that started has its stack and its own heap: some 40 kB resident.
limit=$((limit + 64 * started))
[ $((rss_after - rss_before)) -le "$limit" ] ||
  fail "the resident size grew by $((rss_after - rss_before)) kB over $((openings - warm_up)) openings ($started threads started)"

xdotool windowfocus --sync "$main" 2> /dev/null
xdotool key ctrl+q
wait_exit "$pid" 30 || fail "Ctrl+Q did not end the program"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "e2e dialogmemory: passed"
