#!/usr/bin/env bash
# Starts the real program under X twice: once in a working directory with the title picture
# (its main window must appear, and a screenshot is kept), once without it (one message box,
# dismissed by a key press, then exit status 0).
set -u
. "$(dirname "$0")/lib.sh"

# 1. With a title picture: the main window appears with its caption.
mkdir -p "$work/with"
cp "$data/title.bmp" "$work/with/"
(cd "$work/with" && exec "$program") &
pid=$!
win=$(wait_window '^Terravex default$' 20) || fail "the main window did not appear"
wait_painted "$win" 20 || fail "the main window shows no picture"
import -window root "$out/e2e-startup.png" 2>/dev/null || true
kill -0 "$pid" 2>/dev/null || fail "the program ended early"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""

# 2. Without a title picture: one message box, a key dismisses it, exit status 0.
mkdir -p "$work/without"
(cd "$work/without" && exec "$program") &
pid=$!
box=$(wait_window 'Terravex Fatal Error' 20) || fail "no message box appeared"
# There is no window manager under Xvfb: give the box the focus, then press a real key. A box
# that has only just appeared may not take input yet, so try a few times.
for ((try = 0; try < 10; try++)); do
  wait_painted "$box" 5
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key Return
  wait_exit "$pid" 2 && break
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after the message box"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "e2e startup: 2 passed, 0 failed"
