#!/usr/bin/env bash
# Print Map with real X input on a copy of the sample map usc, through the built-in PDF driver:
# Shift or Ctrl pressed in an update dialog, then Print Map, prints the page; Abort in the
# middle of a job ends the job and nothing else; a PDF that cannot be written is named in one
# message, after which the program goes on and Alt+F opens its File menu.
set -u
. "$(dirname "$0")/lib.sh"
printf '[windows]\ndevice=Terravex PDF,pdf,out.pdf\n[Terravex]\nMiniWnd=0\n' > "$work/win.ini"
cp "$data"/title.bmp "$data"/guide.hlp "$data"/guide.ini "$data"/usc* "$work/"
pdf="$work/out.pdf"

(cd "$work" && exec "$program") &
pid=$!
main=$(wait_window '^Terravex United States$' 30) || fail "the main window did not appear"
wait_painted "$main" 20 || fail "the main window shows no picture"

running() { kill -0 "$pid" 2> /dev/null || fail "the program ended: $1"; }
no_fatal_box() {
  window_gone 'Terravex Fatal Error' || fail "a fatal error box appeared: $1"
}
# Opens the menu $1 of the main window and presses the keys after it.
menu() {
  xdotool windowfocus --sync "$main" 2> /dev/null
  xdotool key "$1"
  wait_menu "$pid" 10 || fail "$1 opened no menu"
  shift
  xdotool key "$@"
}
# Alt+F as the user presses it next, without giving any window the keys first: the File menu
# opens, and Esc closes it again.
file_menu_opens() {
  xdotool key alt+f
  wait_menu "$pid" 10 || fail "Alt+F opened no menu $1"
  xdotool key Escape
  wait_no_menu "$pid" 10 || fail "Esc left the File menu open $1"
}
# The update dialogs, from the Commands menu: Update DataBase (the ADD template, 128 x 97
# dialog units, its Quit button at (97, 80), 28 x 13) and Update Map (the ROAD template,
# 123 x 107 units, Exit at (80, 90), 40 x 13).
open_update() {
  case $1 in
    database) menu alt+c Down Down Down Down Down Return; caption='^Update Cities$' ;;
    map) menu alt+c p; caption='^UpdateMap' ;;
  esac
  dialog=$(wait_window "$caption" 10) || fail "the $1 update dialog did not appear"
  wait_painted "$dialog" 10 || fail "the $1 update dialog shows no picture"
}
close_update() {
  case $1 in
    database) click_control "$dialog" 128 97 97 80 28 13 ;;
    map) click_control "$dialog" 123 107 80 90 40 13 ;;
  esac
  wait_gone "$caption" 10 || fail "the $1 update dialog did not close"
}

# A modifier key pressed in an update dialog, then File > Print Map in the main window (the
# dialog keeps the focus of its name box): the page is written and the progress dialog goes.
for variant in database:shift map:ctrl; do
  kind=${variant%:*} key=${variant#*:}
  rm -f "$pdf"
  open_update "$kind"
  xdotool windowfocus --sync "$dialog" 2> /dev/null
  xdotool key "$key"
  menu alt+f m
  wait_until 30 test -s "$pdf" || fail "$key in the $kind update dialog, then Print Map: no PDF"
  wait_gone '^Print Map$' 10 || fail "the Print Map dialog stayed after $key and the print"
  running "after $key and Print Map"
  close_update "$kind"
done
pdfinfo "$pdf" > /dev/null 2>&1 || fail "out.pdf is not a PDF"
pdftotext "$pdf" - 2> /dev/null | grep -qF "Terravex -United States" ||
  fail "the title is not text of out.pdf"

# Abort in the middle of a job, after Shift in Update DataBase. The job is quicker than any
# click, so the program is stopped as soon as its progress dialog shows and Abort clicked
# meanwhile: the click waits for it and is taken before the next band. A job that ended before
# it could be stopped is tried again.
open_update database
xdotool windowfocus --sync "$dialog" 2> /dev/null
xdotool key shift
aborted=""
for try in 1 2 3 4 5; do
  rm -f "$pdf"
  menu alt+f m
  progress=""
  for ((i = 0; i < 1000; i++)); do
    progress=$(xdotool search --onlyvisible --name '^Print Map$' 2> /dev/null | head -n 1)
    [ -n "$progress" ] && break
  done
  [ -n "$progress" ] || fail "the Print Map dialog did not appear"
  kill -STOP "$pid"
  if [ -s "$pdf" ] || ! xdotool getwindowname "$progress" > /dev/null 2>&1; then
    kill -CONT "$pid"
    wait_gone '^Print Map$' 10 || fail "the Print Map dialog stayed"
    continue
  fi
  # The ABORT template, 100 x 50 dialog units: Abort at (30, 28), 40 x 14.
  click_control "$progress" 100 50 30 28 40 14
  kill -CONT "$pid"
  aborted=1
  break
done
[ -n "$aborted" ] || fail "no job lasted long enough to be stopped"
wait_gone '^Print Map$' 10 || fail "Abort did not close the Print Map dialog"
sleep 1
no_fatal_box "after Abort"
running "after Abort"
[ -e "$pdf" ] && fail "an aborted job wrote out.pdf"
ls "$work" | grep -q 'out\.pdf.*new~' && fail "an aborted job left its scratch file"
close_update database
file_menu_opens "after an aborted job"

# A PDF in a folder that does not exist: one message names it, then the program goes on.
printf '[windows]\ndevice=Terravex PDF,pdf,/nonexistent/dir/map.pdf\n[Terravex]\nMiniWnd=0\n' \
  > "$work/win.ini"
menu alt+f m
# The progress dialog of the same caption shows for an instant before the message does.
message_shown() {
  box=$(xdotool search --onlyvisible --name '^Print Map$' 2> /dev/null | head -n 1)
  [ -n "$box" ] && sleep 0.5 && xdotool search --onlyvisible --name '^Print Map$' 2> /dev/null |
    grep -qx "$box"
}
wait_until 10 message_shown || fail "no message for the unwritable PDF"
wait_painted "$box" 10 || fail "the message shows no picture"
import -window "$box" "$out/e2e-print-unwritable.png" 2> /dev/null || true
xdotool windowfocus --sync "$box" 2> /dev/null
xdotool key Return
wait_gone '^Print Map$' 10 || fail "the message did not close"
sleep 1
no_fatal_box "after the unwritable PDF"
running "after the unwritable PDF"
file_menu_opens "after the unwritable PDF"
echo "e2e printing: passed"
