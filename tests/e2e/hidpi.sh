#!/usr/bin/env bash
# Scale factors: at QT_SCALE_FACTOR=2 the main window opens at the same size in the program's
# pixels as at 1, so on the screen it is twice as wide and twice as tall in device pixels.
# The map's pixels show as blocks of 2 x 2 there, but the ribbon's texts are drawn at the
# screen's resolution. Screenshots of both go to the output folder.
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
# The ribbon at factor 2, from the first pixel of its first button's light edge: 48 rows of
# buttons and status boxes. Pictures and lines are blocks of 2 x 2; sharp text is not.
shot="$out/e2e-hidpi-2.png"
corner=$(convert "$shot" -crop 400x300+0+0 txt:- 2>/dev/null | grep -m 1 -i '#80FFFF' | cut -d: -f1)
[ -n "$corner" ] || fail "the ribbon is not on the screen at factor 2"
convert "$shot" -crop "800x48+${corner%,*}+${corner#*,}" +repage "$work/ribbon.png"
convert "$work/ribbon.png" -sample 50% -sample 200% "$work/blocks.png"
differ=$(compare -metric AE "$work/ribbon.png" "$work/blocks.png" null: 2>&1 | cut -d' ' -f1)
[ "${differ:-0}" -gt 0 ] || fail "the ribbon's texts are blocks of 2 x 2, not drawn at the screen's resolution"
echo "e2e hidpi: passed ($w1 x $h1, $w2 x $h2)"
