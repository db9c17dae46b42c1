#!/usr/bin/env bash
# Drives the real program under X with real input: a ribbon button, menu choices by keyboard,
# Save Setup's files and the help window. Starts on the sample map usc with the alternate tool
# set, where ribbon button 3 switches Click-On Labels on.
set -u
. "$(dirname "$0")/lib.sh"
printf '[Terravex]\nAlt=1\n' > "$work/win.ini"
cp "$data"/title.bmp "$data"/guide.hlp "$data"/guide.ini "$data"/usc* "$data"/oak* "$work/"

# Each menu is opened, then its item chosen by its letter.
choose() {
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool key "$1"
  wait_menu "$pid" 10 || fail "$1 opened no menu"
  xdotool key "$2"
  wait_no_menu "$pid" 10 || fail "$1, $2 left the menu open"
}
saved() { sed -n "s/^$1=//p" "$2" | head -n 1; }

(cd "$work" && exec "$program") &
pid=$!
win=$(wait_window '^Terravex United States$' 30) || fail "the main window did not appear"
wait_painted "$win" 20 || fail "the main window shows no picture"

# The ribbon's top-left corner on the screen: the first pixel of its first button's light edge.
ribbon_corner() {
  import -window root "$work/screen.png" 2>/dev/null &&
    corner=$(convert "$work/screen.png" -crop 300x200+0+0 txt:- 2>/dev/null |
             grep -m 1 -i '#80FFFF' | cut -d: -f1) && [ -n "$corner" ]
}
wait_until 10 ribbon_corner || fail "the ribbon is not on the screen"
rx=${corner%,*}
ry=${corner#*,}

# Button 3 of the alternate set: Click-On Labels. The program takes input in order, so the
# menu choices after it see it done.
xdotool mousemove $((rx + 77)) $((ry + 12)) click 1
choose alt+o m         # Options, Mini View: hides it
choose alt+v 3         # View, Zoom Out(x3)
choose alt+f s         # File, Save Setup
wait_grep '^Zoom=3' "$work/usc.ini" 10 || fail "the zoom factor not saved in usc.ini"
[ -f "$work/win.ini" ] || fail "Save Setup wrote no WIN.INI"
[ "$(saved Display "$work/win.ini")" = 1 ] || fail "Click-On Labels not saved: $(cat "$work/win.ini")"
[ "$(saved MiniWnd "$work/win.ini")" = 0 ] || fail "the hidden mini view not saved"
[ "$(saved CommDlg "$work/win.ini")" = 1 ] || fail "the ribbon not saved"
[ "$(saved Alt "$work/win.ini")" = 1 ] || fail "the tool set not saved"
[ "$(saved code "$work/win.ini")" = usc ] || fail "the map code not saved"
import -window root "$out/e2e-ribbon.png" 2>/dev/null || true

xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key alt+h      # Help
wait_window '^Terravex Help$' 10 > /dev/null || fail "the help window did not appear"
kill -0 "$pid" 2>/dev/null || fail "the program ended early"
echo "e2e ribbon: passed"
