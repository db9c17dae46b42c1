#!/usr/bin/env bash
# Scale factors: at QT_SCALE_FACTOR=2 the map's pixels show as blocks of 2 x 2, but the
# legend's texts are drawn at the screen's resolution. Screenshots at both factors go to the
# output folder. (The window's size at each factor is windowfit.sh's.)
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
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}

legend_shot 1
legend_shot 2
shot="$out/e2e-hidpi-2.png"
# The legend's names at factor 2, the rows below its caption strip (the lowest strip of the
# caption colour): sharp text is not made of blocks of 2 x 2.
strip=$(convert "$shot" txt:- 2>/dev/null | grep -i '#308CC6' | tail -n 1 | cut -d: -f1)
[ -n "$strip" ] || fail "no legend at factor 2"
y=$(( ${strip#*,} + 1 ))
[ $((y % 2)) -eq 0 ] || y=$((y + 1))
convert "$shot" -crop "200x60+0+$y" +repage "$work/legend.png"
convert "$work/legend.png" -sample 50% -sample 200% "$work/blocks.png"
differ=$(compare -metric AE "$work/legend.png" "$work/blocks.png" null: 2>&1 | cut -d' ' -f1)
[ "${differ:-0}" -gt 0 ] || fail "the legend's texts are blocks of 2 x 2, not drawn at the screen's resolution"
echo "e2e hidpi: passed"
