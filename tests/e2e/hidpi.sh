#!/usr/bin/env bash
# Scale factors: at QT_SCALE_FACTOR=2 the main window opens at the same size in the program's
# pixels as at 1, so on the screen it is twice as wide and twice as tall in device pixels.
# Screenshots of both go to the output folder.
set -u
. "$(dirname "$0")/lib.sh"
cp "$data"/title.bmp "$data"/guide.ini "$data"/usc* "$work/"

# Sets size to "WIDTH HEIGHT" of the main window opened at scale factor $1.
window_size() {
  printf '[Terravex]\n' > "$work/win.ini"
  (cd "$work" && QT_SCALE_FACTOR=$1 exec "$program") &
  pid=$!
  local win
  win=$(wait_window '^Terravex United States$' 30) || fail "no main window at factor $1"
  sleep 1
  import -window root "$out/e2e-hidpi-$1.png" 2>/dev/null || true
  size=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}

window_size 1
read -r w1 h1 <<< "$size"
window_size 2
read -r w2 h2 <<< "$size"
[ -n "${w1:-}" ] && [ -n "${w2:-}" ] || fail "no window size"
[ "$w2" -eq $((2 * w1)) ] || fail "width at factor 2 is $w2, at factor 1 $w1"
[ "$h2" -eq $((2 * h1)) ] || fail "height at factor 2 is $h2, at factor 1 $h1"
echo "e2e hidpi: passed ($w1 x $h1, $w2 x $h2)"
