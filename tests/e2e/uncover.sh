#!/usr/bin/env bash
# A dialog moved over the ribbon and back, with real X input on a copy of the sample map usc:
# with the pointer's coordinates showing in the zoom box, the Query dialog is moved so that it
# covers the left part of the zoom box and moved back. The box is repainted whole: it shows
# the zoom factor pixel for pixel as at the start, not the old coordinates with the zoom
# factor drawn only where the dialog was.
set -u
. "$(dirname "$0")/lib.sh"
printf '[Terravex]\nMiniWnd=0\nShowCoords=1\n' > "$work/win.ini"
cp "$data"/title.bmp "$data"/guide.hlp "$data"/guide.ini "$data"/usc* "$work/"

(cd "$work" && exec "$program") &
pid=$!
main=$(wait_window '^Terravex United States$' 30) || fail "the main window did not appear"
wait_painted "$main" 20 || fail "the main window shows no picture"

# The ribbon's top-left corner on the screen: the first pixel of its first button's light edge.
ribbon_corner() {
  import -window root "$work/screen.png" 2> /dev/null &&
    corner=$(convert "$work/screen.png" -crop 300x200+0+0 txt:- 2> /dev/null |
      grep -m 1 -i '#80FFFF' | cut -d: -f1) && [ -n "$corner" ]
}
wait_until 10 ribbon_corner || fail "the ribbon is not on the screen"
rx=${corner%,*}
ry=${corner#*,}
# The zoom box: ribbon pixels (249, 15) to (350, 30).
zoom_box() { import -window root -crop 101x15+$((rx + 249))+$((ry + 15)) +repage "$1" 2> /dev/null; }
xdotool mousemove $((rx + 100)) $((ry + 10))     # over the ribbon's buttons: no coordinates
settled_picture "$out/e2e-zoom-box-start.png" zoom_box 10 || fail "the zoom box did not settle"

xdotool mousemove $((rx + 380)) $((ry + 280))    # over the map
changed_picture "$out/e2e-zoom-box-start.png" "$work/coords.png" zoom_box 10 ||
  fail "the zoom box shows no coordinates"
xdotool mousemove $((rx + 100)) $((ry + 10))     # back over the buttons: the coordinates stay
settled_picture "$work/coords.png" zoom_box 10 || fail "the coordinates did not settle"

xdotool windowfocus --sync "$main" 2> /dev/null
xdotool key alt+c
wait_menu "$pid" 10 || fail "Alt+C opened no menu"
xdotool key q                                    # Query DataBase
query=$(wait_window '^Query Cities$' 10) || fail "the Query dialog did not appear"
wait_painted "$query" 10 || fail "the Query dialog shows no picture"
eval "$(xdotool getwindowgeometry --shell "$query")"
qx=$X qy=$Y
# Over the left part of the zoom box: the dialog's right edge at ribbon x 300, its bottom edge
# at ribbon y 24; then back where it was.
xdotool windowmove "$query" $((rx + 300 - WIDTH)) $((ry + 24 - HEIGHT))
sleep 0.5
xdotool windowmove "$query" "$qx" "$qy"
changed_picture "$work/coords.png" "$out/e2e-zoom-box-uncovered.png" zoom_box 10 ||
  fail "the zoom box was not repainted where the dialog had been"
same_picture "$out/e2e-zoom-box-start.png" "$out/e2e-zoom-box-uncovered.png" ||
  fail "the zoom box was not repainted whole: $(compare -metric AE \
    "$out/e2e-zoom-box-start.png" "$out/e2e-zoom-box-uncovered.png" null: 2>&1) pixels differ"
xdotool windowfocus --sync "$query" 2> /dev/null
xdotool key Escape
wait_gone '^Query Cities$' 10 || fail "Esc did not close the Query dialog"
kill -0 "$pid" 2> /dev/null || fail "the program ended early"
echo "e2e uncover: passed"
