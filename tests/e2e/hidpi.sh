#!/usr/bin/env bash
# Scale factors: at QT_SCALE_FACTOR=2 the map's pixels show as blocks of 2 x 2, but the
# legend's names and the ribbon's texts are drawn at the screen's resolution. Screenshots at
# factors 1, 1.5 and 2 go to the output folder. (The window's size at each factor is
# windowfit.sh's.)
set -u
. "$(dirname "$0")/lib.sh"
cp "$data"/title.bmp "$data"/guide.ini "$data"/usc* "$work/"

# True when the screenshot $1 shows the legend's caption colour.
legend_in() {
  import -window root "$1" 2>/dev/null &&
    [ "$(convert "$1" -fill black +opaque '#308CC6' -format '%[fx:maxima>0]' info: 2>/dev/null)" = 1 ]
}
screen_shot() { import -window root "$1" 2>/dev/null; }

# Opens the main window at scale factor $1 with its legend and takes a screenshot.
legend_shot() {
  printf '[Terravex]\n' > "$work/win.ini"
  (cd "$work" && QT_SCALE_FACTOR=$1 exec "$program") &
  pid=$!
  local win
  win=$(wait_window '^Terravex United States$' 30) || fail "no main window at factor $1"
  wait_painted "$win" 20 || fail "the main window shows no picture at factor $1"
  # Options > Show Legend: the legend's names are drawn in an outline face.
  xdotool windowfocus "$win" 2>/dev/null
  xdotool key alt+o
  wait_menu "$pid" 10 || fail "Alt+O opened no menu at factor $1"
  xdotool key l
  # The menu's highlight is the caption colour too: the legend is looked for once it closed.
  wait_no_menu "$pid" 10 || fail "the menu stayed open at factor $1"
  wait_until 10 legend_in "$out/e2e-hidpi-$1.png" || fail "no legend at factor $1"
  settled_picture "$out/e2e-hidpi-$1.png" screen_shot 10 || fail "the screen did not settle"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}

legend_shot 1
legend_shot 1.5
legend_shot 2
shot="$out/e2e-hidpi-2.png"
# True when the part $1 (a crop geometry) of the factor-2 screenshot is not made of blocks of
# 2 x 2 pixels: what is drawn there is drawn at the screen's resolution.
sharp() {
  convert "$shot" -crop "$1" +repage "$work/part.png"
  convert "$work/part.png" -sample 50% -sample 200% "$work/blocks.png"
  local differ
  differ=$(compare -metric AE "$work/part.png" "$work/blocks.png" null: 2>&1 | cut -d' ' -f1)
  [ "${differ:-0}" -gt 0 ]
}
# The legend's three names, each in its row below the legend's caption strip (the lowest
# strip of the caption colour): rows of 6 of the program's pixels, names from 13 across.
strip=$(convert "$shot" txt:- 2>/dev/null | grep -i '#308CC6' | tail -n 1 | cut -d: -f1)
[ -n "$strip" ] || fail "no legend at factor 2"
top=$(( ${strip#*,} + 1 ))
[ $((top % 2)) -eq 0 ] || top=$((top + 1))
for row in 0 1 2; do
  sharp "140x12+$((X + 24))+$((top + 12 * row))" ||
    fail "name $((row + 1)) of the legend is blocks of 2 x 2, not drawn at the screen's resolution"
done
# The ribbon's database and zoom boxes: inside their outlines, from 250 to 349 across, below
# the menu bar (20 of the program's pixels).
for box in 0 1; do
  sharp "$((2 * 96))x$((2 * 13))+$((X + 2 * 251))+$((Y + 40 + 2 * (1 + 15 * box)))" ||
    fail "the ribbon's box $((box + 1)) is blocks of 2 x 2, not drawn at the screen's resolution"
done
echo "e2e hidpi: passed"
