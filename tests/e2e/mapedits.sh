#!/usr/bin/env bash
# Edits across a map switch with real X input on copies of the sample maps: an item named
# "!Spring" entered in Update DataBase on usc, then Change Map to West Oakland with the dialog
# still open. The dialog closes, oak's files stay byte for byte, the item stays in usc1.fil
# under the name " Spring"; then Find Address on a street oak does not have places nothing.
set -u
. "$(dirname "$0")/lib.sh"
printf '[Terravex]\n' > "$work/win.ini"
cp "$data"/title.bmp "$data"/guide.ini "$data"/usc* "$data"/oak* "$work/"
oak_sums() { (cd "$work" && md5sum oak*); }
before=$(oak_sums)

# Opens the menu $1 of the main window and presses the keys after it.
menu() {
  xdotool windowfocus --sync "$main" 2>/dev/null
  xdotool key "$1"
  wait_menu "$pid" 10 || fail "$1 opened no menu"
  shift
  xdotool key "$@"
}

(cd "$work" && exec "$program") &
pid=$!
main=$(wait_window '^Terravex United States$' 30) || fail "the main window did not appear"
wait_painted "$main" 20 || fail "the main window shows no picture"

menu alt+c Down Down Down Down Down Return
dialog=$(wait_window '^Update Cities$' 10) || fail "Update DataBase did not open"
wait_painted "$dialog" 10 || fail "Update DataBase shows no picture"
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool type --delay 60 '!Spring'
# The "Enter" button of the ADD template (128 x 97 dialog units): at (35, 80), 28 x 13.
click_control "$dialog" 128 97 35 80 28 13
wait_grep ' Spring||' "$work/usc1.fil" 10 || fail "the item was not stored under the name \" Spring\""
import -window root "$out/e2e-mapedits-entered.png" 2>/dev/null || true

# Change Map: its dialog (the GUIDE template, 160 x 128 dialog units) has no caption; it is
# known by its size. A dialog unit is a quarter of the dialog font's letter width across and an
# eighth of its height down: the update dialog's pixels over its 128 x 97 units give those.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
letter_width=$(((4 * WIDTH + 64) / 128))
letter_height=$(((8 * HEIGHT + 48) / 97))
guide_size="$((160 * letter_width / 4))x$((128 * letter_height / 8))"
menu alt+f c
guide=$(wait_nameless "$pid" 10 "$guide_size") || fail "Change Map did not open its dialog"
wait_painted "$guide" 10 || fail "Change Map shows no picture"
xdotool windowfocus --sync "$guide" 2>/dev/null
xdotool key Down Down Down Return
wait_window '^Terravex West Oakland$' 10 > /dev/null || fail "Change Map did not switch to oak"
wait_gone '^Update Cities$' 10 || fail "the update dialog stayed open across the switch"
[ "$(oak_sums)" = "$before" ] || fail "oak's files changed"
grep -aq ' Spring||' "$work/usc1.fil" || fail "the item went at the switch"
grep -aq '!Spring' "$work/usc1.fil" && fail "a deleted !Spring record is in usc1.fil"

menu alt+c f
find=$(wait_window '^Find Address$' 10) || fail "Find Address did not open"
wait_painted "$find" 10 || fail "Find Address shows no picture"
xdotool windowfocus --sync "$find" 2>/dev/null
xdotool type --delay 60 '12'
xdotool key Tab
xdotool type --delay 60 'Nowhere Street'
xdotool key Return
box=$(wait_window '^Terravex Find$' 10) || fail "no \"Cannot Find that Address\" box"
import -window root "$out/e2e-mapedits-find.png" 2>/dev/null || true
wait_painted "$box" 10
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
wait_gone '^Terravex Find$' 10 || fail "the message box stayed"
[ -e "$work/oak25.fil" ] && fail "Find placed an address on a street that is not there"
[ "$(oak_sums)" = "$before" ] || fail "oak's files changed"

kill -0 "$pid" 2>/dev/null || fail "the program ended early"
echo "e2e mapedits: passed"
