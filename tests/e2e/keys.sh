#!/usr/bin/env bash
# Drives the real program under X with real input: the keys scroll the map exactly as the bars'
# clicks do, Alt never types into an edit box, Shift+Home then typing replaces a field's text,
# and Alt+F, P pastes. Runs on a copy of the sample map usc made 31800 units square, with a
# 19-byte database name, and leaves screenshots of the ribbon and the dialogs in $out.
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
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT

focus() { xdotool windowactivate --sync "$1" 2>/dev/null; xdotool windowfocus --sync "$1" 2>/dev/null; }
key() { focus "$win"; xdotool key "$@"; sleep 0.4; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }
# The window's picture less its scroll bars.
snap() { import -window "$win" -crop $((ww - 20))x$((wh - 20))+0+0 +repage "$1" 2>/dev/null; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
home() { key Home; key shift+Home; }

# The pointer rests on the vertical bar while the map moves, so the ribbon shows no coordinates.
xdotool mousemove $((wx + ww - 8)) $((wy + wh / 2))
home
snap "$work/top.png"
click $((wx + ww - 8)) $((wy + wh * 2 / 3))       # the trough below the thumb
snap "$work/trough.png"
same "$work/top.png" "$work/trough.png" && fail "a click in the trough did not page the map"
home
key Next
snap "$work/pagedown.png"
same "$work/trough.png" "$work/pagedown.png" || fail "Page Down moved the map otherwise than the trough"
home
click $((wx + ww - 8)) $((wy + wh - 26))          # the bar's down arrow
snap "$work/arrow.png"
home
key Down
snap "$work/down.png"
same "$work/top.png" "$work/arrow.png" && fail "the down arrow did not scroll"
same "$work/arrow.png" "$work/down.png" || fail "the Down key moved the map otherwise than the arrow"
home
click $((wx + ww - 26)) $((wy + wh - 8))          # the horizontal bar's right arrow
snap "$work/right-arrow.png"
home
key Right
snap "$work/right.png"
same "$work/right-arrow.png" "$work/right.png" || fail "the Right key moved the map otherwise than the arrow"

# The ribbon after the longest coordinates, then after short ones.
key End
key shift+End
xdotool mousemove $((wx + ww - 30)) $((wy + wh - 30))
sleep 0.4
import -window "$win" -crop ${ww}x70+0+0 +repage "$out/e2e-ribbon-coords-long.png" 2>/dev/null
home
xdotool mousemove $((wx + 1)) $((wy + 70))
sleep 0.4
import -window "$win" -crop ${ww}x70+0+0 +repage "$out/e2e-ribbon-coords-short.png" 2>/dev/null

# Alt+F, P: Paste to Clipboard, then an area dragged on the map is posted as a picture.
key alt+f p
wait_window '^Print' 1 > /dev/null && fail "Alt+F, P opened the print dialog"
xdotool mousemove $((wx + 300)) $((wy + 200)) mousedown 1
sleep 0.3
xdotool mousemove $((wx + 360)) $((wy + 240))
sleep 0.3
xdotool mousemove $((wx + 400)) $((wy + 280)) mouseup 1
sleep 0.8
xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -q '^image/' ||
  fail "Alt+F, P did not paste: the clipboard holds no picture"

# The database update dialog: Alt+C opens the main window's Commands menu and types nothing;
# Shift+Home then typing replaces the name.
key End
key shift+End
key alt+c Down Down Down Down Down Return
dlg=$(wait_window "^Update $wide" 10) || fail "the database update dialog did not appear"
eval "$(xdotool getwindowgeometry --shell "$dlg")"
dx=$X dy=$Y
click $((dx + 120)) $((dy + 17))                 # the name box
xdotool type --delay 50 ab
sleep 0.3
menu_area() { import -window root -crop 220x220+$((wx + 200))+$((wy + 40)) +repage "$1" 2>/dev/null; }
menu_area "$work/no-menu.png"
xdotool key alt+c
sleep 0.5
menu_area "$work/menu.png"
same "$work/no-menu.png" "$work/menu.png" && fail "Alt+C in the dialog did not open the Commands menu"
xdotool key Escape
sleep 0.3
xdotool key Escape
sleep 0.3
focus "$dlg"
click $((dx + 120)) $((dy + 17))
xdotool key End shift+Home
xdotool type --delay 50 Zed
sleep 0.3
click $((dx + 30)) $((dy + 151))                 # Place
click $((wx + ww - 200)) $((wy + wh - 150))      # on the map, far out: five-digit coordinates
sleep 0.5
import -window "$dlg" "$out/e2e-update-database.png" 2>/dev/null
click $((dx + 85)) $((dy + 151))                 # Enter
click $((dx + 193)) $((dy + 151))                # Quit
sleep 0.5
grep -aq 'Zed||' "$work/usc1.fil" || fail "the replaced name was not stored"
grep -aq 'abZed\|abcZed\|cZed' "$work/usc1.fil" && fail "the old text or an Alt letter was stored"

# The map update dialog: a 19-byte name and points placed far out.
key alt+c p
mdlg=$(wait_window '^UpdateMap' 10) || fail "the map update dialog did not appear"
eval "$(xdotool getwindowgeometry --shell "$mdlg")"
dx=$X dy=$Y
click $((dx + 120)) $((dy + 17))
xdotool type --delay 20 "$wide"
sleep 0.3
click $((dx + 175)) $((dy + 85))                 # Place
click $((wx + ww - 200)) $((wy + wh - 150))
click $((wx + ww - 100)) $((wy + wh - 100))
sleep 0.5
import -window "$mdlg" "$out/e2e-update-map.png" 2>/dev/null
click $((dx + 175)) $((dy + 163))                # Exit
sleep 0.5

# Select Overlay with the long names.
key alt+c Up Up Return
odlg=$(wait_window '^Select Overlay' 10) || fail "Select Overlay did not appear"
import -window "$odlg" "$out/e2e-select-overlay.png" 2>/dev/null
xdotool key Escape
kill -0 "$pid" 2>/dev/null || fail "the program ended early"
echo "e2e keys: passed"
