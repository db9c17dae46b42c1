#!/usr/bin/env bash
# Replays with real X input the nine faults of the second round of editing seams, each on fresh
# copies of the sample maps, and checks that each is mended: a print after Shift in an update
# dialog (1), a type change under an update dialog (2), a double-click on an empty spot (3), an
# overlay loaded after a compaction (4), the focus after Alt+letter and Esc (5), "<All>" typed
# for a line database (6), Query pressed at once and a typed name beside a clicked one (7), a
# dialog moved over the ribbon (8), the empty catalogue entry (9). TERRAVEX_TVX names the tvx
# that reads the files back; TERRAVEX_REPLAY_ITEMS, when set, names the items to run (all nine
# else).
set -u
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/replay.sh"
tvx=${TERRAVEX_TVX:-}

# The offset of the record named $2 in record file $1, from tvx dump.
offset_of() { "$tvx" dump "$1" | awk -v name="\"$2\"" 'index($0, "name " name " ") { print $1; exit }'; }
# The number of records of record file $1, and the points of all of them.
records_in() { "$tvx" dump "$1" | grep -c ' live '; }
points_in() { "$tvx" dump "$1" | sed -n 's/.* points \([0-9]*\):.*/\1/p' | paste -sd+ | bc; }
# The record offset of entry $2 (from 0) of overlay file $1.
entry_offset() { od -An -tu4 -j $((11 * $2 + 4)) -N4 "$1" | tr -d ' '; }

# Query DataBase on the map shown, "<All>" typed and Enter; $1 is the dialog's caption.
query_all() {
  local q
  menu alt+c Return || return 1
  q=$(dialog "$1") || { echo "$1 did not open"; return 1; }
  type_in "$q" '<All>'
  xdotool key Return
  wait_gone "^$1\$" 10 || { echo "$1 stayed open"; return 1; }
}
# Commands > Update DataBase; prints the dialog named $1.
open_update() {
  menu alt+c Down Down Down Down Down Return || return 1
  dialog "$1" || { echo "$1 did not open" >&2; return 1; }
}
# The controls of the ADD template (128 x 97 dialog units).
add_control() {
  case $2 in
    name) click_control "$1" 128 97 46 4 78 12 ;;
    place) click_control "$1" 128 97 4 80 28 13 ;;
    enter) click_control "$1" 128 97 35 80 28 13 ;;
    delete) click_control "$1" 128 97 66 80 28 13 ;;
    quit) click_control "$1" 128 97 97 80 28 13 ;;
  esac
}
shot_of() { import -window "$shot_window" "$1" 2> /dev/null; }
# Clicks the map at world ($1, $2) at zoom $3 and waits until dialog $4 shows the item loaded.
load_item() {
  shot_window=$4
  shot_of "$work/before-load.png"
  click_world "$1" "$2" "$3"
  changed_picture "$work/before-load.png" "$work/loaded.png" shot_of 10
}

# 1. Print Map after Shift in an update dialog ends and writes its PDF.
replay_1() {
  start 'Terravex United States' CommDlg=0 MiniWnd=0 '[windows]' 'device=Terravex PDF,pdf,out.pdf' || return 1
  local u
  u=$(open_update 'Update Cities') || return 1
  focus "$u"
  xdotool key shift
  menu alt+f m || return 1
  wait_until 30 test -s "$run/out.pdf" || { echo "no out.pdf within 30 s"; return 1; }
  wait_gone '^Print Map$' 10 || { echo "the Print Map box stayed"; return 1; }
  head -c 4 "$run/out.pdf" | grep -q '%PDF' || { echo "out.pdf is no PDF"; return 1; }
  alive || { echo "the program ended"; return 1; }
}

# 2. On oak, Places loaded for change in Update DataBase: Change DB Attrib to Multi Pt is
# refused with a message, and the dialog's Enter then stores the item.
replay_2() {
  start 'Terravex West Oakland' code=oak CommDlg=0 MiniWnd=0 || return 1
  query_all 'Query Places' || return 1
  local u a box
  u=$(open_update 'Update Places') || return 1
  load_item 728 605 1 "$u" || { echo "a click on One Love West Afric loaded nothing"; return 1; }
  menu alt+d c || return 1
  a=$(dialog 'Change DB Attributes') || { echo "Change DB Attributes did not open"; return 1; }
  click_control "$a" 119 118 60 20 50 12   # Multi Pt
  click_control "$a" 119 118 6 103 33 14   # OK
  box=$(wait_window '^DataBase Type Change$' 10) || { echo "no box about the type change"; return 1; }
  focus "$box"
  xdotool key Return
  wait_gone '^DataBase Type Change$' 10 || { echo "the box stayed"; return 1; }
  wait_gone '^Change DB Attributes$' 10 || { echo "Change DB Attributes stayed"; return 1; }
  [ -s "$run/oak1.fil" ] || { echo "oak1.fil was emptied"; return 1; }
  grep -q '^type1=0' "$run/oak.ini" || { echo "the type changed: $(grep type1 "$run/oak.ini")"; return 1; }
  add_control "$u" enter
  wait_grep '!ne Love West Afric' "$run/oak1.fil" 10 || { echo "Enter did not replace the item"; return 1; }
  alive || { echo "the program ended"; return 1; }
}

# 3. On usc, Oakland (which links to oak) clicked, then a double-click on an empty spot, with and
# without an update dialog holding Oakland: no map opens. Oakland is at world (69, 766); at zoom
# 2 the point (69, 768) hits it and not Berkeley at (70, 762), which comes first in the file.
replay_3() {
  start 'Terravex United States' CommDlg=0 MiniWnd=0 || return 1
  query_all 'Query Cities' || return 1
  local u
  for with_dialog in no yes; do
    if [ $with_dialog = yes ]; then
      u=$(open_update 'Update Cities') || return 1
      load_item 69 768 2 "$u" || { echo "a click on Oakland loaded nothing"; return 1; }
    else
      click_world 69 768 2
    fi
    # A double-click must not take the click before it for its first press.
    sleep 0.6
    xdotool mousemove $((cx + 600)) $((cy + 300)) click --repeat 2 --delay 80 1
    wait_window '^Terravex West Oakland$' 3 > /dev/null &&
      { echo "West Oakland opened (update dialog: $with_dialog)"; return 1; }
    window_gone '^Terravex United States$' && { echo "usc went (update dialog: $with_dialog)"; return 1; }
  done
  window_gone '^Update Cities$' && { echo "the update dialog went"; return 1; }
  alive || { echo "the program ended"; return 1; }
}

# The Select Overlay dialog and a message box above it: both bear the same caption.
overlay_box_shown() { [ "$(windows_named '^Select Overlay$')" -ge 2 ]; }

# 4. On usc, every city saved as an overlay; Spokane deleted and an item entered, Quit (the file
# is compacted); the overlay then loads the items that still name their records and says so.
replay_4() {
  start 'Terravex United States' CommDlg=0 MiniWnd=0 || return 1
  local cities spokane u s before_spokane kept
  cities=$(records_in "$run/usc1.fil")
  spokane=$(offset_of "$run/usc1.fil" Spokane)
  before_spokane=$("$tvx" dump "$run/usc1.fil" | awk -v s="$spokane" '$1 < s' | wc -l)
  query_all 'Query Cities' || return 1
  save_overlay || return 1
  [ "$(settled_size "$run/SAVE.usc")" = $((11 * cities)) ] || { echo "SAVE.usc holds no $cities items"; return 1; }
  u=$(open_update 'Update Cities') || return 1
  load_item 475 165 2 "$u" || { echo "a click on Spokane loaded nothing"; return 1; }
  add_control "$u" delete
  wait_grep '!pokane' "$run/usc1.fil" 10 || { echo "Delete did not mark Spokane"; return 1; }
  add_control "$u" name
  type_in "$u" 'Newtown'
  add_control "$u" enter
  wait_grep 'Newtown||' "$run/usc1.fil" 10 || { echo "the new item was not stored"; return 1; }
  add_control "$u" quit
  wait_gone '^Update Cities$' 10 || { echo "Quit did not close the dialog"; return 1; }
  wait_until 10 sh -c "! grep -aq 'pokane' '$run/usc1.fil'" || { echo "the file was not compacted"; return 1; }
  menu alt+c o || return 1
  s=$(dialog 'Select Overlay') || { echo "Select Overlay did not open"; return 1; }
  type_in "$s" 'SAVE'
  xdotool key Return
  wait_until 20 overlay_box_shown || { echo "no message about the items left out"; return 1; }
  import -window root "$out/e2e-replay-overlay-left-out.png" 2> /dev/null
  xdotool key Return
  wait_gone '^Select Overlay$' 10 || { echo "Select Overlay stayed"; return 1; }
  save_overlay || return 1
  kept=$(settled_size "$run/SAVE.usc")
  [ "$kept" = $((11 * before_spokane)) ] ||
    { echo "the overlay loaded $((kept / 11)) items, not the $before_spokane before Spokane"; return 1; }
  alive || { echo "the program ended"; return 1; }
}

# 5. Alt+C and Esc in an update dialog: the keys typed next reach its name box.
replay_5() {
  start 'Terravex United States' CommDlg=0 MiniWnd=0 || return 1
  local u
  u=$(open_update 'Update Cities') || return 1
  add_control "$u" name
  type_in "$u" 'ab'
  xdotool key alt+c
  wait_menu "$pid" 10 || { echo "Alt+C opened no menu"; return 1; }
  xdotool key Escape
  wait_no_menu "$pid" 10 || { echo "Esc left the menu open"; return 1; }
  xdotool type --delay 40 'cd'
  add_control "$u" place
  xdotool mousemove $((cx + 400)) $((cy + 300)) click 1
  add_control "$u" enter
  wait_grep 'abcd||' "$run/usc1.fil" 10 || { echo "the keys after Esc went nowhere"; return 1; }
  alive || { echo "the program ended"; return 1; }
}

# 6. On oak, "<All>" typed in the Query box of the line database Bus Routes selects every line.
replay_6() {
  start 'Terravex West Oakland' code=oak CommDlg=0 MiniWnd=0 || return 1
  local d points
  points=$(points_in "$run/oak2.fil")
  menu alt+d s || return 1
  d=$(dialog 'DataBase Selections') || { echo "DataBase Selections did not open"; return 1; }
  # The radio button takes a click on its mark and its text only: the left of database 2.
  click_control "$d" 345 155 8 22 30 12     # database 2
  click_control "$d" 345 155 147 132 50 14  # Accept
  wait_gone '^DataBase Selections$' 10 || { echo "DataBase Selections stayed"; return 1; }
  query_all 'Query Bus Routes' || return 1
  save_overlay || return 1
  [ "$(settled_size "$run/SAVE.oak")" = $((11 * points)) ] ||
    { echo "the query took $(($(settled_size "$run/SAVE.oak") / 11)) of $points points"; return 1; }
  alive || { echo "the program ended"; return 1; }
}

# 7. Query pressed at once shows every city; a typed name and another entry clicked are both
# queried.
replay_7() {
  start 'Terravex United States' CommDlg=0 MiniWnd=0 || return 1
  local q cities seattle X Y WIDTH HEIGHT SCREEN WINDOW
  cities=$(records_in "$run/usc1.fil")
  seattle=$(offset_of "$run/usc1.fil" Seattle)
  menu alt+c Return || return 1
  q=$(dialog 'Query Cities') || { echo "Query Cities did not open"; return 1; }
  focus "$q"
  xdotool key Return
  wait_gone '^Query Cities$' 10 || { echo "Query Cities stayed"; return 1; }
  save_overlay || return 1
  [ "$(settled_size "$run/SAVE.usc")" = $((11 * cities)) ] ||
    { echo "Query at once took $(($(settled_size "$run/SAVE.usc") / 11)) of $cities cities"; return 1; }
  menu alt+c w || return 1
  menu alt+c Return || return 1
  q=$(dialog 'Query Cities') || { echo "Query Cities did not open again"; return 1; }
  type_in "$q" 'Seattle'
  # The list (4, 18, 96 x 74 dialog units) shows Seattle first now; its second row is clicked.
  eval "$(xdotool getwindowgeometry --shell "$q")"
  xdotool mousemove $((X + 50 * WIDTH / 104)) $((Y + 18 * HEIGHT / 114 + 25)) click 1
  click_control "$q" 104 114 8 96 40 14    # Query
  wait_gone '^Query Cities$' 10 || { echo "Query Cities stayed"; return 1; }
  save_overlay || return 1
  [ "$(settled_size "$run/SAVE.usc")" = 22 ] ||
    { echo "the typed and the clicked name gave $(($(settled_size "$run/SAVE.usc") / 11)) items"; return 1; }
  [ "$(entry_offset "$run/SAVE.usc" 0)" = "$seattle" ] || { echo "Seattle was not queried"; return 1; }
  alive || { echo "the program ended"; return 1; }
}

# 8. The Query dialog moved over part of the ribbon's zoom box and back: the box is drawn anew
# whole, the same as after the dialog covered all of it. The pointer shows its coordinates in
# the box, then leaves the program's windows, so that only the repaints draw the box; each
# move waits until the dialog is seen over the box, so that moving back uncovers it.
replay_8() {
  start 'Terravex United States' MiniWnd=0 || return 1
  local q X Y WIDTH HEIGHT SCREEN WINDOW home_x home_y
  box() { import -window root -crop 101x15+$((cx + 249))+$((cy + 15)) +repage "$1" 2> /dev/null; }
  # Moves the dialog with its left edge at $1 over the ribbon and back; $2 names the picture
  # of the box afterwards.
  over_and_back() {
    settled_picture "$work/uncovered.png" box 10 || { echo "the ribbon did not settle"; return 1; }
    xdotool windowmove --sync "$q" "$1" $((cy + 5))
    changed_picture "$work/uncovered.png" "$work/covered.png" box 10 ||
      { echo "the dialog was not seen over the box"; return 1; }
    xdotool windowmove --sync "$q" "$home_x" "$home_y"
    changed_picture "$work/covered.png" "$2" box 10 || { echo "the box was not drawn again"; return 1; }
  }
  xdotool mousemove $((cx + 190)) $((cy + 140))
  menu alt+c Return || return 1
  q=$(dialog 'Query Cities') || { echo "Query Cities did not open"; return 1; }
  xdotool mousemove 1275 1019
  eval "$(xdotool getwindowgeometry --shell "$q")"
  home_x=$X home_y=$Y
  over_and_back $((cx + 300 - WIDTH)) "$work/partly.png" || return 1   # over the box's left half
  over_and_back $((cx + 200)) "$work/wholly.png" || return 1           # over all of it
  cp "$work/partly.png" "$out/e2e-replay-zoombox-partly.png"
  cp "$work/wholly.png" "$out/e2e-replay-zoombox-wholly.png"
  same_picture "$work/partly.png" "$work/wholly.png" ||
    { echo "the zoom box was drawn anew only where the dialog was"; return 1; }
  focus "$q"
  xdotool key Escape
  alive || { echo "the program ended"; return 1; }
}

# The Change Map dialog has no caption, as the menus: it is the nameless window of the
# program's of its template's shape (160 x 128 dialog units), give or take a tenth.
guide_shaped() {
  local w X Y WIDTH HEIGHT SCREEN WINDOW
  for w in $(nameless_windows "$pid"); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ $((WIDTH * 128 * 10)) -gt $((HEIGHT * 160 * 9)) ] && [ $((WIDTH * 128 * 10)) -lt $((HEIGHT * 160 * 11)) ] &&
      echo "$w" && return 0
  done
  return 1
}
wait_guide() {
  local i
  for ((i = 0; i < $1 * 10; i++)); do
    guide_shaped && return 0
    sleep 0.1
  done
  return 1
}
guide_gone() { ! nameless_windows "$pid" | grep -qx "$1"; }

# 9. An empty catalogue: Change Map, a double-click on its one empty entry loads the current map
# anew without a message.
replay_9() {
  start 'Terravex United States' CommDlg=0 MiniWnd=0 || return 1
  : > "$run/guide.ini"
  local g X Y WIDTH HEIGHT SCREEN WINDOW
  menu alt+f c || return 1
  g=$(wait_guide 10) || { echo "Change Map did not open"; return 1; }
  wait_painted "$g" 10 || { echo "Change Map shows no picture"; return 1; }
  # The list of the simple combo box (20, 28, 120 x 74 dialog units): its first entry lies
  # below the edit field at its top.
  eval "$(xdotool getwindowgeometry --shell "$g")"
  xdotool mousemove $((X + 80 * WIDTH / 160)) $((Y + 28 * HEIGHT / 128 + 30)) click --repeat 2 --delay 80 1
  wait_until 10 guide_gone "$g" || { echo "the dialog stayed open"; return 1; }
  window_gone '^Change Map$' || { echo "a message box came"; return 1; }
  wait_window '^Terravex United States$' 10 > /dev/null || { echo "the map changed"; return 1; }
  alive || { echo "the program ended"; return 1; }
}

[ -x "$tvx" ] || fail "TERRAVEX_TVX names no tvx"
items=${TERRAVEX_REPLAY_ITEMS:-1 2 3 4 5 6 7 8 9}
for item in $items; do
  case $item in
    1) replay 1 "Print Map after Shift in an update dialog" ;;
    2) replay 2 "a type change under an update dialog" ;;
    3) replay 3 "a double-click on an empty spot" ;;
    4) replay 4 "an overlay loaded after a compaction" ;;
    5) replay 5 "the focus after Alt+C and Esc in an update dialog" ;;
    6) replay 6 "<All> typed for a line database" ;;
    7) replay 7 "Query at once, and a typed name beside a clicked one" ;;
    8) replay 8 "a dialog moved over the ribbon" ;;
    9) replay 9 "the empty catalogue entry" ;;
    *) fail "no replay $item" ;;
  esac
done
finish
