#!/usr/bin/env bash
# One fatal error box, then the end, by real X input on a copy of the sample map oak: Find
# Address places 200 Goss Street, its scratch file oak25.fil is removed, and the placed point
# is clicked. The ribbon's read of the record fails; so does every repaint of the map while
# the box is up. One "Terravex Fatal Error" box is shown, and after OK the program ends with
# status 0 and the scratch file gone, as after Exit.
set -u
. "$(dirname "$0")/lib.sh"
printf '[Terravex]\ncode=oak\n' > "$work/win.ini"
cp "$data"/title.bmp "$data"/guide.ini "$data"/oak* "$work/"

(cd "$work" && exec "$program") &
pid=$!
main=$(wait_window '^Terravex West Oakland$' 30) || fail "the main window did not appear"
wait_painted "$main" 20 || fail "the main window shows no picture"

xdotool windowfocus --sync "$main" 2>/dev/null
xdotool key alt+c
wait_menu "$pid" 10 || fail "Alt+C opened no menu"
xdotool key f
find=$(wait_window '^Find Address$' 10) || fail "Find Address did not open"
wait_painted "$find" 10 || fail "Find Address shows no picture"
xdotool windowfocus --sync "$find" 2>/dev/null
xdotool type --delay 60 '200'
xdotool key Tab
xdotool type --delay 60 'Goss Street'
xdotool key Return
wait_gone '^Find Address$' 10 || fail "Find Address stayed open"
[ -s "$work/oak25.fil" ] || fail "200 Goss Street was not placed"

# The placed point: the record's one point, 'M' and x, y as 16-bit numbers, low byte first,
# after the name and four texts ("||" after each).
read -r x y < <(od -An -v -tu1 "$work/oak25.fil" | tr -s ' \n' '  ' | awk '{
  bars = 0
  for (i = 1; i < NF; i++) {
    if ($i == 124 && $(i + 1) == 124) { bars++; i++; if (bars == 5) break }
  }
  print $(i + 2) + 256 * $(i + 3), $(i + 4) + 256 * $(i + 5)
}')
# The client area starts below the menu bar: the first row that is neither menu face nor its
# bottom line. The map is at zoom 1 and not scrolled, so a world point is its client pixel.
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window root "$work/screen.png" 2>/dev/null || fail "no screenshot"
top=$Y
while [ "$top" -lt $((Y + 60)) ]; do
  colour=$(convert "$work/screen.png" -crop 1x1+$((X + 4))+"$top" txt:- | tail -n 1 | awk '{print $3}')
  case "$colour" in '#000000' | '#EFEFEF' | '#D6D6D6') top=$((top + 1)) ;; *) break ;; esac
done

rm "$work/oak25.fil"
xdotool mousemove $((X + x)) $((top + y)) click 1
box=$(wait_window '^Terravex Fatal Error$' 10) || fail "no fatal error box"
# While the box is up the screen settles: no further box comes.
settle() { import -window root "$1" 2>/dev/null; }
settled_picture "$out/e2e-fatalonce.png" settle 20 ||
  fail "the screen never settled: $(xdotool search --onlyvisible --name '^Terravex Fatal Error$' | wc -l) boxes"
boxes=$(xdotool search --onlyvisible --name '^Terravex Fatal Error$' | wc -l)
[ "$boxes" -eq 1 ] || fail "$boxes fatal error boxes"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
wait_exit "$pid" 20 || fail "the program did not end after OK"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ -e "$work/oak25.fil" ] && fail "the scratch file stayed"
echo "e2e fatalonce: passed"
