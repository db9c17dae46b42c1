#!/usr/bin/env bash
# The map link by real X input on a copy of the sample map usc, with Click-On Labels on and the
# command ribbon hidden (nothing else reads the clicked record again): every city queried,
# Oakland (which links to the map oak) clicked once, then double-clicked. The double-click's
# first press takes the label away, and the repaint of its place reads every drawn city into
# the record buffer; the link followed is still Oakland's, and West Oakland opens.
set -u
. "$(dirname "$0")/lib.sh"
printf '[Terravex]\nDisplay=1\nCommDlg=0\n' > "$work/win.ini"
cp "$data"/title.bmp "$data"/guide.ini "$data"/usc* "$data"/oak* "$work/"

(cd "$work" && exec "$program") &
pid=$!
main=$(wait_window '^Terravex United States$' 30) || fail "the main window did not appear"
wait_painted "$main" 20 || fail "the main window shows no picture"

xdotool windowfocus --sync "$main" key alt+c
wait_menu "$pid" 10 || fail "Alt+C opened no menu"
xdotool key Return
dialog=$(wait_window '^Query Cities$' 10) || fail "Query DataBase did not open"
wait_painted "$dialog" 10 || fail "Query DataBase shows no picture"
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool type --delay 60 '<All>'
xdotool key Return
wait_gone '^Query Cities$' 10 || fail "the query dialog stayed open"

# The client area starts below the menu bar: the first row that is neither menu face nor its
# bottom line.
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window root "$work/screen.png" 2>/dev/null || fail "no screenshot"
top=$Y
while [ "$top" -lt $((Y + 60)) ]; do
  colour=$(convert "$work/screen.png" -crop 1x1+$((X + 4))+"$top" txt:- | tail -n 1 | awk '{print $3}')
  case "$colour" in '#000000' | '#EFEFEF' | '#D6D6D6') top=$((top + 1)) ;; *) break ;; esac
done
# Oakland is at world (69, 766); at zoom 2 the client point (34, 384) hits it and not Berkeley
# at (70, 762).
ox=$((X + 34))
oy=$((top + 384))
xdotool mousemove "$ox" "$oy" click 1
# The double-click must not take the click above for its first press: its presses come more
# than the double-click time (400 ms) after it. The program's input keeps the times the presses
# were made at, so this pause is the one thing here that is not a wait for the program.
sleep 0.6
xdotool click --repeat 2 --delay 80 1
wait_window '^Terravex West Oakland$' 10 > /dev/null ||
  { import -window root "$out/e2e-maplink.png" 2>/dev/null; fail "the clicked item's map did not open"; }
import -window root "$out/e2e-maplink.png" 2>/dev/null || true
kill -0 "$pid" 2>/dev/null || fail "the program ended early"
echo "e2e maplink: passed"
