#!/usr/bin/env bash
# The main window at scale factors 1, 1.5 and 2 on this run's screen: it opens inside the
# screen each time, at three quarters of it. At factor 2, made smaller and its Mini View made
# again, the mini view shows the whole map, not a corner of it.
set -u
. "$(dirname "$0")/lib.sh"
cp "$data"/title.bmp "$data"/guide.ini "$data"/usc* "$work/"
read -r screen_w screen_h <<< "$(xwininfo -root | sed -n 's/.*Width: \([0-9]*\).*/\1/p;s/.*Height: \([0-9]*\).*/\1/p' | tr '\n' ' ')"
name="${screen_w}x${screen_h}"

# Sets x, y, w, h to the window's place and size on the screen, in device pixels.
geometry() {
  eval "$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/x=\1/p;
    s/.*Absolute upper-left Y: *\(-*[0-9]*\).*/y=\1/p;s/.*Width: *\([0-9]*\).*/w=\1/p;
    s/.*Height: *\([0-9]*\).*/h=\1/p')"
}

start() {
  printf '[Terravex]\n' > "$work/win.ini"
  (cd "$work" && QT_SCALE_FACTOR=$1 exec "$program") &
  pid=$!
  win=$(wait_window '^Terravex United States$' 30) || fail "no main window at factor $1 on $name"
  wait_painted "$win" 20 || fail "the main window shows no picture at factor $1 on $name"
}
stop() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}

# Options > Mini View, twice: the mini view goes and is made again.
toggle_mini_view_twice() {
  local i
  for i in 1 2; do
    xdotool windowfocus "$win" 2>/dev/null
    xdotool key alt+o
    wait_menu "$pid" 10 || fail "Alt+O opened no menu"
    xdotool key m
    wait_no_menu "$pid" 10 || fail "the menu stayed open"
  done
}

screen_shot() { import -window root "$1" 2>/dev/null; }

# The mini view's client area on the screenshot $1 of the main window $2 pixels high at
# factor 2, as a crop geometry WIDTHxHEIGHT+X+Y. Its caption strip is the highest run of over
# 100 pixels of the caption colour (the ribbon's pictures have a few) and 40 pixels high; the
# client below it is a third of the main window's client high (the window less its menu bar
# and scroll bar, 20 and 17 of the program's pixels).
mini_view_area() {
  local width height top row
  read -r width height <<< "$(identify -format '%w %h' "$1")"
  # The caption colour as white on black, each row averaged into one pixel: a row's grey level
  # times the width is its count of caption pixels. Only the one row found is read pixel by pixel.
  top=$(convert "$1" -fill black +opaque '#308CC6' -fill white -opaque '#308CC6' \
    -colorspace gray -scale "1x${height}!" -depth 16 txt:- 2>/dev/null |
    awk -F'[,:() ]+' -v width="$width" 'NR > 1 && $5 / 65535 * width > 100 { print $2; exit }')
  [ -n "$top" ] || return 0
  row=$(convert "$1" -crop "${width}x1+0+${top}" +repage -fill black +opaque '#308CC6' txt:- 2>/dev/null |
    awk -F'[,:]' 'tolower($0) ~ /#308cc6/ { if (l == "") l = $1; r = $1 } END { print l, r }')
  read -r l r <<< "$row"
  printf '%dx%d+%d+%d\n' $((r - l + 2)) $(((($2 / 2 - 37) / 3) * 2)) $((l - 1)) $((top - 1 + 40))
}

# The mini view's map on the screenshot $1 of the main window $2 high, as 12 x 9 cells, each
# white where roads pass (blue, or magenta where the rectangle inverts them): the outline of
# the same map drawn at two sizes gives nearly the same cells, a corner of it quite others
# (the sample map: 5 to 14 of 108 differ on the three screens, 35 to 38 for a corner).
road_cells() {
  local area
  area=$(mini_view_area "$1" "$2")
  [ -n "$area" ] || fail "no mini view on $1"
  convert "$1" -crop "$area" +repage -fill '#123456' -opaque '#0000C8' -opaque '#FF00C8' \
    -fill black +opaque '#123456' -fill white -opaque '#123456' -scale '12x9!' \
    -threshold 3% "$3"
}

for factor in 1 1.5 2; do
  start "$factor"
  geometry "$win"
  echo "factor $factor on $name: window at $x,$y, $w x $h"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ] ||
    fail "at factor $factor the window ($w x $h at $x,$y) is not inside the screen $name"
  [ $((4 * w)) -ge $((3 * screen_w * 9 / 10)) ] && [ $((4 * h)) -ge $((3 * screen_h * 8 / 10)) ] ||
    fail "at factor $factor the window ($w x $h) is far less than three quarters of $name"
  if [ "$factor" = 2 ]; then
    shot="$out/e2e-windowfit-$name-start.png"
    settled_picture "$shot" screen_shot 10 || fail "the window did not settle"
    road_cells "$shot" "$h" "$work/start-cells.png"
    xdotool windowsize "$win" $((screen_w * 45 / 100)) $((screen_h * 45 / 100))
    shot="$out/e2e-windowfit-$name-mini.png"
    settled_picture "$shot" screen_shot 10 || fail "the resized window did not settle"
    geometry "$win"
    toggle_mini_view_twice
    cyan_in() { screen_shot "$shot" && convert "$shot" -fill black +opaque '#00FFFF' -format '%[fx:maxima>0]' info: | grep -q 1; }
    wait_until 10 cyan_in || fail "no mini view after it was made again"
    settled_picture "$shot" screen_shot 10 || fail "the mini view did not settle"
    road_cells "$shot" "$h" "$work/mini-cells.png"
    differ=$(compare -metric AE "$work/start-cells.png" "$work/mini-cells.png" null: 2>&1 | cut -d' ' -f1)
    echo "mini view made again in a window of $w x $h: $differ of 108 cells differ from the first one's"
    [ "${differ:-108}" -le 22 ] || fail "the mini view does not show the whole map: a corner of it"
  fi
  stop
done
echo "e2e windowfit $name: passed"
