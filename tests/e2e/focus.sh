#!/usr/bin/env bash
# Where the keys go after a dialog or a menu, with real X input on a copy of the sample map
# usc: after Print Map the main window takes them again (Alt+F opens its File menu with no
# click first), and after Alt+C and Esc in Update DataBase typing and the arrows go on in the
# dialog's name box.
set -u
. "$(dirname "$0")/lib.sh"
printf '[windows]\ndevice=Terravex PDF,pdf,out.pdf\n[Terravex]\nMiniWnd=0\n' > "$work/win.ini"
cp "$data"/title.bmp "$data"/guide.hlp "$data"/guide.ini "$data"/usc* "$work/"

(cd "$work" && exec "$program") &
pid=$!
main=$(wait_window '^Terravex United States$' 30) || fail "the main window did not appear"
wait_painted "$main" 20 || fail "the main window shows no picture"
# Only the first key goes to a window made active by the test; after it, every key goes
# where the program leaves the keys.
xdotool windowfocus --sync "$main" 2> /dev/null

# Print Map by the keyboard, twice: each time the page is written and the progress dialog
# goes, and the next Alt+F opens the File menu.
for run in 1 2; do
  rm -f "$work/out.pdf"
  xdotool key alt+f
  wait_menu "$pid" 10 || fail "Alt+F opened no menu before print $run"
  xdotool key m
  wait_until 30 test -s "$work/out.pdf" || fail "print $run wrote no PDF"
  wait_gone '^Print Map$' 10 || fail "the Print Map dialog stayed after print $run"
  xdotool key alt+f
  wait_menu "$pid" 10 || fail "after print $run the keys did not reach the main window"
  xdotool key Escape
  wait_no_menu "$pid" 10 || fail "Esc left the File menu open"
done

# Update DataBase (the ADD template, 128 x 97 dialog units: the name box at (46, 4), 78 x 12;
# Place, Enter and Quit at (4, 80), (35, 80) and (97, 80), 28 x 13).
xdotool key alt+c
wait_menu "$pid" 10 || fail "Alt+C opened no menu"
xdotool key Down Down Down Down Down Return
dialog=$(wait_window '^Update Cities$' 10) || fail "Update DataBase did not appear"
wait_painted "$dialog" 10 || fail "Update DataBase shows no picture"
update() { click_control "$dialog" 128 97 "$@"; }
update 46 4 78 12
xdotool type --delay 50 ab
xdotool key alt+c
wait_menu "$pid" 10 || fail "Alt+C in the dialog opened no menu"
xdotool key Escape
wait_no_menu "$pid" 10 || fail "Esc did not close the Commands menu"
# Typing goes on in the name box: "ab", then "cd", two steps left and "x".
xdotool type --delay 50 cd
xdotool key --delay 50 Left Left
xdotool type --delay 50 x
import -window "$dialog" "$out/e2e-focus-after-menu.png" 2> /dev/null || true
update 4 80 28 13                                # Place
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 300)) $((Y + 300)) click 1
sleep 0.5
update 35 80 28 13                               # Enter
update 97 80 28 13                               # Quit
wait_gone '^Update Cities$' 10 || fail "Quit did not close Update DataBase"
wait_grep 'abxcd||' "$work/usc1.fil" 10 ||
  fail "after Alt+C and Esc the name box did not take the keys: $(grep -ao 'ab[a-z]*||' "$work/usc1.fil")"
kill -0 "$pid" 2> /dev/null || fail "the program ended early"
echo "e2e focus: passed"
