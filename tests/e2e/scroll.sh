#!/usr/bin/env bash
# Scrolling moves the map's picture on the screen and draws only the strip it uncovers: on the
# sample map usc with every city queried and the names shown, with the ribbon and the mini
# view over the map, a walk of arrow keys shows what a repaint of the whole window shows, and
# the walk back shows the picture it started from, pixel for pixel.
set -u
. "$(dirname "$0")/lib.sh"
printf '[Terravex]\nShowNames=1\nShowCoords=0\n' > "$work/win.ini"
cp "$data"/title.bmp "$data"/guide.ini "$data"/usc* "$work/"
sed -i -e 's/^Zoom=.*/Zoom=1/' "$work/usc.ini"

(cd "$work" && exec "$program") &
pid=$!
win=$(wait_window '^Terravex United States$' 30) || fail "the main window did not appear"
wait_painted "$win" 20 || fail "the main window shows no picture"
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT

focus() { xdotool windowactivate --sync "$1" 2>/dev/null; xdotool windowfocus --sync "$1" 2>/dev/null; }
key() { focus "$win"; xdotool key "$@"; }
menu() {
  key "$1"
  wait_menu "$pid" 10 || fail "$1 opened no menu"
  shift
  xdotool key "$@"
}
# The map as the window shows it: less the menu bar and the ribbon above it (whose status lines
# the commands write to) and the scroll bars; the pointer rests on the vertical bar.
snap() {
  import -window "$win" png:- 2>/dev/null |
    convert - -crop $((ww - 20))x$((wh - 70))+0+50 +repage "$1" 2>/dev/null
}
xdotool mousemove $((wx + ww - 8)) $((wy + wh / 2))

# Every city queried: Commands > Query DataBase, "<All>" (the QUERY template, 104 x 114 dialog
# units: the list's first row at (24, 22), Query at (28, 103)).
menu alt+c q
dlg=$(wait_window '^Query Cities' 10) || fail "the Query dialog did not appear"
wait_painted "$dlg" 10 || fail "the Query dialog shows no picture"
eval "$(xdotool getwindowgeometry --shell "$dlg")"
xdotool mousemove $((X + 24 * WIDTH / 104)) $((Y + 22 * HEIGHT / 114)) click 1
xdotool mousemove $((X + 28 * WIDTH / 104)) $((Y + 103 * HEIGHT / 114)) click 1
wait_gone '^Query Cities' 10 || fail "Query did not close its dialog"
xdotool mousemove $((wx + ww - 8)) $((wy + wh / 2))
settled_picture "$work/start.png" snap 10 || fail "the queried map did not settle"

# Down and across, line by line, a page, and back up part of the way.
walk=(Down Down Right Down Next Right Right Up Left Down Right)
back=(Left Up Right Left Left Prior Left Up Up)
for k in "${walk[@]}"; do key "$k"; done
settled_picture "$work/walked.png" snap 10 || fail "the map did not settle after the walk"
same_picture "$work/start.png" "$work/walked.png" && fail "the walk did not move the map"

# Show All Labels off and on again repaints the whole window: the same picture.
menu alt+o h
changed_picture "$work/walked.png" "$work/unnamed.png" snap 10 || fail "the names stayed"
menu alt+o h
same_picture_again "$work/walked.png" "$work/repainted.png" snap 10 ||
  fail "a repaint of the whole window shows otherwise than the scrolled picture" \
       "($(compare -metric AE "$work/walked.png" "$work/repainted.png" null: 2>&1) pixels)"

for k in "${back[@]}"; do key "$k"; done
same_picture_again "$work/start.png" "$work/back.png" snap 10 ||
  fail "the walk back did not show the picture it started from" \
       "($(compare -metric AE "$work/start.png" "$work/back.png" null: 2>&1) pixels)"
cp "$work/walked.png" "$out/e2e-scrolled.png"
kill -0 "$pid" 2>/dev/null || fail "the program ended early"
echo "e2e scroll: passed"
