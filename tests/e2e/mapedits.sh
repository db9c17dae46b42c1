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

(cd "$work" && exec "$program") &
pid=$!
main=$(wait_window '^Terravex United States$' 30) || fail "the main window did not appear"
sleep 1

xdotool windowfocus --sync "$main" key alt+c sleep 0.5 key Down Down Down Down Down Return
dialog=$(wait_window '^Update Cities$' 10) || fail "Update DataBase did not open"
sleep 0.5
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool type --delay 60 '!Spring'
# The "Enter" button: the second of the four buttons along the dialog's foot.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" $((WIDTH * 40 / 100)) $((HEIGHT * 88 / 100)) click 1
sleep 0.5
import -window root "$out/e2e-mapedits-entered.png" 2>/dev/null || true
grep -aq ' Spring||' "$work/usc1.fil" || fail "the item was not stored under the name \" Spring\""

xdotool windowfocus --sync "$main" key alt+f sleep 0.5 key c sleep 1
xdotool key Down sleep 0.2 key Down sleep 0.2 key Down sleep 0.2 key Return
wait_window '^Terravex West Oakland$' 10 > /dev/null || fail "Change Map did not switch to oak"
sleep 1
[ -z "$(xdotool search --onlyvisible --name '^Update Cities$' 2>/dev/null)" ] ||
  fail "the update dialog stayed open across the switch"
[ "$(oak_sums)" = "$before" ] || fail "oak's files changed"
grep -aq ' Spring||' "$work/usc1.fil" || fail "the item went at the switch"
grep -aq '!Spring' "$work/usc1.fil" && fail "a deleted !Spring record is in usc1.fil"

xdotool windowfocus --sync "$main" key alt+c sleep 0.5 key f
wait_window '^Find Address$' 10 > /dev/null || fail "Find Address did not open"
sleep 0.5
xdotool type --delay 60 '12'
xdotool key Tab
xdotool type --delay 60 'Nowhere Street'
xdotool key Return
wait_window '^Terravex Find$' 10 > /dev/null || fail "no \"Cannot Find that Address\" box"
import -window root "$out/e2e-mapedits-find.png" 2>/dev/null || true
xdotool key Return
sleep 0.5
[ -e "$work/oak25.fil" ] && fail "Find placed an address on a street that is not there"
[ "$(oak_sums)" = "$before" ] || fail "oak's files changed"

kill -0 "$pid" 2>/dev/null || fail "the program ended early"
echo "e2e mapedits: passed"
