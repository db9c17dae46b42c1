#!/usr/bin/env bash
# Drives the real program under X with real input: the keys scroll the map exactly as the bars'
# clicks do, Alt never types into an edit box, Shift+Home then typing replaces a field's text,
# and Alt+F, P pastes. Runs on a copy of the sample map usc made 31800 units square, with a
# 19-byte database name, and leaves screenshots of the ribbon and the dialogs in $out. At the
# end F1 opens the guide and Ctrl+Q ends the program, beside the menus' Help and Exit.
set -u
. "$(dirname "$0")/lib.sh"
printf '[Terravex]\nMiniWnd=0\n' > "$work/win.ini"
cp "$data"/title.bmp "$data"/guide.hlp "$data"/guide.ini "$data"/usc* "$work/"
wide=WWWWWWWWWWWWWWWWWWW
sed -i -e 's/^width=.*/width=31800/' -e 's/^height=.*/height=31800/' -e 's/^Zoom=.*/Zoom=1/' \
  -e "s/^db1=.*/db1=$wide/" "$work/usc.ini"
: > "$work/my_ovl.usc"
: > "$work/WWWWWWWW.usc"

(cd "$work" && exec "$program") &
pid=$!
win=$(wait_window '^Terravex United States$' 30) || fail "the main window did not appear"
wait_painted "$win" 20 || fail "the main window shows no picture"
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT

# The program takes its input in order: a key or click after another sees the first one done.
# What has to be seen on the screen before going on is waited for.
focus() { xdotool windowactivate --sync "$1" 2>/dev/null; xdotool windowfocus --sync "$1" 2>/dev/null; }
key() { focus "$win"; xdotool key "$@"; }
click() { xdotool mousemove "$1" "$2" click 1; }
# Opens the main window's menu $1, then presses the keys after it.
menu() {
  key "$1"
  wait_menu "$pid" 10 || fail "$1 opened no menu"
  shift
  xdotool key "$@"
}
# The window's picture less its scroll bars; the ribbon's strip along its top.
snap() { import -window "$win" -crop $((ww - 20))x$((wh - 20))+0+0 +repage "$1" 2>/dev/null; }
ribbon() { import -window "$win" -crop ${ww}x70+0+0 +repage "$1" 2>/dev/null; }
same() { same_picture "$1" "$2"; }
# The map moved from the picture in $1; its new picture is left in $2.
moved() { changed_picture "$1" "$2" snap 10; }
home() {
  key Home shift+Home
  same_picture_again "$work/top.png" "$work/home.png" snap 10 ||
    fail "Home, Shift+Home did not bring back the map's top-left corner"
}

# The pointer rests on the vertical bar while the map moves, so the ribbon shows no coordinates.
# The map opens at its top-left corner.
xdotool mousemove $((wx + ww - 8)) $((wy + wh / 2))
settled_picture "$work/top.png" snap 10 || fail "the map did not settle"
click $((wx + ww - 8)) $((wy + wh * 2 / 3))       # the trough below the thumb
moved "$work/top.png" "$work/trough.png" || fail "a click in the trough did not page the map"
home
key Next
moved "$work/top.png" "$work/pagedown.png" || fail "Page Down did not move the map"
same "$work/trough.png" "$work/pagedown.png" || fail "Page Down moved the map otherwise than the trough"
home
click $((wx + ww - 8)) $((wy + wh - 26))          # the bar's down arrow
moved "$work/top.png" "$work/arrow.png" || fail "the down arrow did not scroll"
home
key Down
moved "$work/top.png" "$work/down.png" || fail "the Down key did not scroll"
same "$work/arrow.png" "$work/down.png" || fail "the Down key moved the map otherwise than the arrow"
home
click $((wx + ww - 26)) $((wy + wh - 8))          # the horizontal bar's right arrow
moved "$work/top.png" "$work/right-arrow.png" || fail "the right arrow did not scroll"
home
key Right
moved "$work/top.png" "$work/right.png" || fail "the Right key did not scroll"
same "$work/right-arrow.png" "$work/right.png" || fail "the Right key moved the map otherwise than the arrow"

# The ribbon after the longest coordinates, then after short ones.
key End shift+End
moved "$work/top.png" "$work/end.png" || fail "End, Shift+End did not move the map"
ribbon "$work/ribbon-before.png"
xdotool mousemove $((wx + ww - 30)) $((wy + wh - 30))
changed_picture "$work/ribbon-before.png" "$out/e2e-ribbon-coords-long.png" ribbon 10 ||
  fail "the ribbon showed no coordinates"
key Home shift+Home
moved "$work/end.png" "$work/back.png" || fail "Home, Shift+Home did not move the map"
xdotool mousemove $((wx + 1)) $((wy + 70))
changed_picture "$out/e2e-ribbon-coords-long.png" "$out/e2e-ribbon-coords-short.png" ribbon 10 ||
  fail "the ribbon's coordinates did not change"

# Alt+F, P: Paste to Clipboard, then an area dragged on the map is posted as a picture.
menu alt+f p
xdotool mousemove $((wx + 300)) $((wy + 200)) mousedown 1
xdotool mousemove $((wx + 360)) $((wy + 240))
xdotool mousemove $((wx + 400)) $((wy + 280)) mouseup 1
clipboard_picture() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -q '^image/'; }
wait_until 10 clipboard_picture || fail "Alt+F, P did not paste: the clipboard holds no picture"
window_gone '^Print' || fail "Alt+F, P opened the print dialog"

# The database update dialog: Alt+C opens the main window's Commands menu and types nothing;
# Shift+Home then typing replaces the name. Its controls (the ADD template, 128 x 97 dialog
# units): the name box at (46, 4), 78 x 12; Place, Enter and Quit at (4, 80), (35, 80) and
# (97, 80), 28 x 13.
key End shift+End
menu alt+c Down Down Down Down Down Return
dlg=$(wait_window "^Update $wide" 10) || fail "the database update dialog did not appear"
wait_painted "$dlg" 10 || fail "the database update dialog shows no picture"
update() { click_control "$dlg" 128 97 "$@"; }
dialog() { import -window "$dlg" "$1" 2>/dev/null; }
update 46 4 78 12                                # the name box
xdotool type --delay 50 ab
xdotool key alt+c
wait_menu "$pid" 10 || fail "Alt+C in the dialog did not open the Commands menu"
xdotool key Escape
wait_no_menu "$pid" 10 || fail "Escape did not close the Commands menu"
xdotool key Escape
focus "$dlg"
update 46 4 78 12
xdotool key End shift+Home
xdotool type --delay 50 Zed
update 4 80 28 13                                # Place
dialog "$work/placing.png"
click $((wx + ww - 200)) $((wy + wh - 150))      # on the map, far out: five-digit coordinates
changed_picture "$work/placing.png" "$out/e2e-update-database.png" dialog 10 ||
  fail "the click on the map placed no point"
update 35 80 28 13                               # Enter
update 97 80 28 13                               # Quit
wait_gone "^Update $wide" 10 || fail "Quit did not close the database update dialog"
wait_grep 'Zed||' "$work/usc1.fil" 10 || fail "the replaced name was not stored"
grep -aq 'abZed\|abcZed\|cZed' "$work/usc1.fil" && fail "the old text or an Alt letter was stored"

# The map update dialog: a 19-byte name and points placed far out. Its controls (the ROAD
# template, 123 x 107 dialog units): the name box at (28, 4), 91 x 12; Place and Exit at
# (80, 45) and (80, 90), 40 x 13.
menu alt+c p
mdlg=$(wait_window '^UpdateMap' 10) || fail "the map update dialog did not appear"
wait_painted "$mdlg" 10 || fail "the map update dialog shows no picture"
road() { click_control "$mdlg" 123 107 "$@"; }
map_dialog() { import -window "$mdlg" "$1" 2>/dev/null; }
road 28 4 91 12
xdotool type --delay 20 "$wide"
road 80 45 40 13                                 # Place
map_dialog "$work/placing-points.png"
click $((wx + ww - 200)) $((wy + wh - 150))
click $((wx + ww - 100)) $((wy + wh - 100))
changed_picture "$work/placing-points.png" "$out/e2e-update-map.png" map_dialog 10 ||
  fail "the clicks on the map placed no points"
road 80 90 40 13                                 # Exit
wait_gone '^UpdateMap' 10 || fail "Exit did not close the map update dialog"

# Select Overlay with the long names.
menu alt+c Up Up Return
odlg=$(wait_window '^Select Overlay' 10) || fail "Select Overlay did not appear"
wait_painted "$odlg" 10 || fail "Select Overlay shows no picture"
import -window "$odlg" "$out/e2e-select-overlay.png" 2>/dev/null
xdotool key Escape
wait_gone '^Select Overlay' 10 || fail "Escape did not close Select Overlay"
kill -0 "$pid" 2>/dev/null || fail "the program ended early"

key F1
help=$(wait_window '^Terravex Help$' 10) || fail "F1 did not open the guide"
focus "$help"
xdotool key Escape
wait_gone '^Terravex Help$' 10 || fail "Escape did not close the guide"
key ctrl+q
wait_exit "$pid" 10 || fail "Ctrl+Q did not end the program"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status after Ctrl+Q"
echo "e2e keys: passed"
