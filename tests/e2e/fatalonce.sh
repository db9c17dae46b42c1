#!/usr/bin/env bash
# One fatal error box, then the end, by real X input on a copy of the sample map oak: Find
# Address places 200 Goss Street in the scratch file oak25.fil, the catalogue guide.ini is
# removed, and File > Change Map cannot open it. One "Terravex Fatal Error" box is shown while
# the map repaints under it, and after OK the program ends with status 0 and the scratch file
# gone, as after Exit. (A removed scratch file is a map file changed under the program: the map
# is reloaded without a box, which the file-mutation runs check.)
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

rm "$work/guide.ini"
xdotool windowfocus --sync "$main" 2>/dev/null
xdotool key alt+f
wait_menu "$pid" 10 || fail "Alt+F opened no menu"
xdotool key c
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
