#!/usr/bin/env bash
# The help window with real X input: Help opens it, Esc closes it; opened again, Ctrl+W closes
# it (and the other way round). Then Back and Forward keep the place: the link "Printing"
# followed from the index, the Index, then Back (the button, Alt+Left) shows the Printing
# section just as it was, and Forward (Alt+Right) the index again.
set -u
. "$(dirname "$0")/lib.sh"
printf '[Terravex]\n' > "$work/win.ini"
cp "$data"/title.bmp "$data"/guide.ini "$data"/guide.hlp "$data"/usc* "$work/"
cp -r "$data/help" "$work/"

(cd "$work" && exec "$program") &
pid=$!
main=$(wait_window '^Terravex United States$' 30) || fail "the main window did not appear"
wait_painted "$main" 20 || fail "the main window shows no picture"
# Help is an item of the menu bar itself: Alt+H chooses it.
open_help() {
  local try
  for ((try = 0; try < 5; try++)); do
    xdotool windowfocus --sync "$main" 2>/dev/null
    xdotool key alt+h
    help=$(wait_window '^Terravex Help$' 3) && return 0
  done
  return 1
}
# A window that has only just appeared may not take input yet: the key is tried a few times.
closes_with() {
  local try
  open_help || fail "Help did not open the help window"
  for ((try = 0; try < 3; try++)); do
    wait_painted "$help" 5
    xdotool windowfocus --sync "$help" 2>/dev/null
    xdotool key "$1"
    wait_gone '^Terravex Help$' 2 && return 0
  done
  fail "$1 did not close the help window"
}
closes_with Escape
closes_with ctrl+w
closes_with ctrl+w
closes_with Escape

open_help || fail "Help did not open the help window"
wait_painted "$help" 5 || fail "the help window shows no picture"
# The page the window shows: the window below its row of buttons, whose Back and Forward come
# and go with the places visited.
help_shot() { import -window "$help" png:- 2>/dev/null | convert - -crop +0+40 +repage "$1"; }
settled_picture "$work/index.png" help_shot 10 || fail "the help window did not settle"
xdotool windowfocus --sync "$help" 2>/dev/null
# The ninth link of the index is "Printing": Tab goes from link to link, Return follows one.
for ((i = 0; i < 9; i++)); do xdotool key Tab; done
xdotool key Return
changed_picture "$work/index.png" "$work/printing.png" help_shot 10 ||
  fail "Return on the link Printing showed nothing new"
cp "$work/printing.png" "$out/e2e-help-printing.png"
# The index again: the page's top as at the start (the link followed keeps a focus frame).
xdotool key alt+Home
changed_picture "$work/printing.png" "$work/home.png" help_shot 10 || fail "Alt+Home showed nothing new"
top() { convert "$1" -crop 600x200+0+0 +repage "$2"; }
top "$work/index.png" "$work/index-top.png"
top "$work/home.png" "$work/home-top.png"
same_picture "$work/index-top.png" "$work/home-top.png" || fail "Alt+Home did not show the index"
# Each step: the keys (or "click" for the Back button, at the window's top left) and the
# picture the window must show again.
step() {
  local how=$1 expected=$2
  if [ "$how" = click ]; then
    eval "$(xdotool getwindowgeometry --shell "$help")"
    # The Back button begins 4 of the window's pixels in; 12 across and 14 down is inside it at
    # the scale factor of the run (1 here).
    xdotool mousemove $((X + 12)) $((Y + 14)) click 1
  else
    xdotool key "$how"
  fi
  same_picture_again "$expected" "$work/now.png" help_shot 10 ||
    fail "$how did not return to the place of $(basename "$expected")"
}
step click "$work/printing.png"
step alt+Right "$work/home.png"
step alt+Left "$work/printing.png"
step alt+Right "$work/home.png"
import -window root "$out/e2e-help.png" 2>/dev/null || true
echo "e2e help: passed"
