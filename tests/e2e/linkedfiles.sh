#!/usr/bin/env bash
# Links at the very names of files the program writes, leading out of the folder of maps (a
# folder made by someone else), by real X input: usc1.fil a link to ../out/deploy.sh, the PDF
# printer's map.pdf a link to ../out/victim.txt. Update DataBase, Enter, Quit: one message
# naming usc1.fil, and Quit's compaction writes nothing; Print Map: one message; the files
# outside are as they were, the links stay, and the program goes on.
set -u
. "$(dirname "$0")/lib.sh"
maps="$work/maps"
outside="$work/out"
mkdir "$maps" "$outside"
cp "$data"/title.bmp "$data"/guide.ini "$data"/usc* "$maps/"
printf '#!/bin/sh\necho deployed\n' > "$outside/deploy.sh"
printf 'precious\n' > "$outside/victim.txt"
rm "$maps/usc1.fil"
ln -s ../out/deploy.sh "$maps/usc1.fil"
ln -s ../out/victim.txt "$maps/map.pdf"
printf '[Terravex]\ncode=usc\nMiniWnd=0\n[windows]\ndevice=Terravex PDF,pdf,map.pdf\n' > "$work/win.ini"
outside_sums() { (cd "$outside" && ls -A && md5sum *); }
before=$(outside_sums)

focus() { xdotool windowactivate --sync "$1" 2> /dev/null; xdotool windowfocus --sync "$1" 2> /dev/null; }
menu() {
  focus "$main"
  xdotool key "$1"
  wait_menu "$pid" 10 || fail "$1 opened no menu"
  shift
  xdotool key "$@"
}
# The message boxes of the program shown now.
boxes() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2> /dev/null); do
    case "$(xdotool getwindowname "$w" 2> /dev/null)" in 'Terravex' | 'Terravex Fatal Error') echo "$w" ;; esac
  done
}
some_box() { [ -n "$(boxes)" ]; }
no_box() { [ -z "$(boxes)" ]; }
# One message box comes for $1 (shot into $out), and it is answered; no second one follows.
one_box() {
  local box
  wait_until 10 some_box
  box=$(boxes | head -n 1)
  [ -n "$box" ] || fail "$1: no message"
  [ "$(xdotool getwindowname "$box")" = Terravex ] || fail "$1: a fatal error"
  import -window root "$out/e2e-linkedfiles-$1.png" 2> /dev/null
  focus "$box"
  xdotool key Return
  wait_until 10 no_box || fail "$1: the message stayed, or a second one came"
  sleep 1
  [ -z "$(boxes)" ] || fail "$1: a second message"
}

(cd "$maps" && exec "$program") &
pid=$!
main=$(wait_window '^Terravex United States$' 30) || fail "the main window did not appear"
wait_painted "$main" 20 || fail "the main window shows no picture"

menu alt+c Down Down Down Down Down Return
dialog=$(wait_window '^Update Cities$' 10) || fail "Update DataBase did not open"
wait_painted "$dialog" 10 || fail "Update DataBase shows no picture"
focus "$dialog"
xdotool type --delay 60 'Spring'
# The ADD template (128 x 97 dialog units): "Enter" at (35, 80), "Quit" at (97, 80), 28 x 13.
click_control "$dialog" 128 97 35 80 28 13
one_box enter
click_control "$dialog" 128 97 97 80 28 13
wait_gone '^Update Cities$' 10 || fail "Quit did not close Update DataBase"
sleep 1
[ -z "$(boxes)" ] || fail "Quit's compaction gave a message box (it says so on the status lines)"

menu alt+f m
# The PDF driver refuses the link in the job's message; the job's progress dialog of the same
# caption shows for an instant before it.
message_shown() {
  box=$(xdotool search --onlyvisible --name '^Print Map$' 2> /dev/null | head -n 1)
  [ -n "$box" ] && sleep 0.5 && xdotool search --onlyvisible --name '^Print Map$' 2> /dev/null |
    grep -qx "$box"
}
wait_until 20 message_shown || fail "Print Map through the linked map.pdf gave no message"
wait_painted "$box" 10 || fail "the print message shows no picture"
import -window root "$out/e2e-linkedfiles-print.png" 2> /dev/null
focus "$box"
xdotool key Return
wait_gone '^Print Map$' 10 || fail "the print message stayed"
sleep 1
[ -z "$(boxes)" ] || fail "a second message after the print"

kill -0 "$pid" 2> /dev/null || fail "the program ended"
[ "$(outside_sums)" = "$before" ] || fail "a file outside the folder changed: $(outside_sums)"
[ -L "$maps/usc1.fil" ] && [ -L "$maps/map.pdf" ] || fail "a link was replaced"
focus "$main"
xdotool key ctrl+q
wait_exit "$pid" 20 || fail "the program did not end at Ctrl+Q"
pid=""
[ "$(outside_sums)" = "$before" ] || fail "a file outside the folder changed at the end"
[ -L "$maps/usc1.fil" ] && [ -L "$maps/map.pdf" ] || fail "a link was replaced at the end"
echo "e2e linkedfiles: passed"
