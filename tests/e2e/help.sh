#!/usr/bin/env bash
# The help window with real X input: Help opens it, Esc closes it; opened again, Ctrl+W closes
# it (and the other way round).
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
import -window root "$out/e2e-help.png" 2>/dev/null || true
echo "e2e help: passed"
