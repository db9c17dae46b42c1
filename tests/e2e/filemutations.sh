#!/usr/bin/env bash
# The files of the map shown changed under the running program, by real X input on a copy of
# the sample map oak: each of its files in turn (setup file, road file, each database, the
# address index, the scratch file of found addresses, the title picture, guide.ini, WIN.INI)
# is removed, truncated, replaced by a new file (a new inode, as tvx import and a copy with a
# rename do) and rewritten in place, and after each change the map is clicked, scrolled,
# zoomed, queried, an address found, the map printed (PDF driver) and switched to usc and back.
# After each change at most one message box comes, the program never crashes nor hangs, it
# never writes into the file that was replaced (its bytes are compared afterwards), and it
# either goes on or ends after one fatal box (it is then started again for the next change).
# Boxes are answered with Enter and shot into $out. TERRAVEX_MUTATED names the files to change
# (all of them when it is unset), so that the suite runs one file a run, side by side.
set -u
. "$(dirname "$0")/lib.sh"
maps="$work/maps"
pristine="$work/pristine"
mkdir -p "$maps" "$pristine"
cp "$data"/title.bmp "$data"/guide.ini "$data"/usc* "$data"/oak* "$pristine/"
printf '[Terravex]\ncode=oak\nMiniWnd=0\n[windows]\ndevice=Terravex PDF,pdf,%s\n' \
  "$work/map.pdf" > "$pristine/win.ini"
cp "$pristine"/* "$maps/"
export TERRAVEX_WININI="$maps/win.ini"
errors="$work/stderr"
: > "$errors"

# What another program may put in the place of each file: valid files of another map, or the
# same bytes. Record offsets into them name other records than the program knew.
alternative() {
  case "$1" in
    oak.ini) sed 's/^name=.*/name=West Oakland Two/' "$pristine/oak.ini" ;;
    oak0.fil) cat "$pristine/usc0.fil" ;;
    oak1.fil) cat "$pristine/usc1.fil" ;;
    oak2.fil) cat "$pristine/usc3.fil" ;;
    oak25.fil) cat "$pristine/usc1.fil" ;;
    guide.ini) printf 'West Oakland:oak,United States:usc,US Painted Map:usp' ;;
    win.ini) printf '[Terravex]\ncode=oak\nMiniWnd=0\n[windows]\ndevice=Terravex PDF,pdf,%s\n' \
      "$work/map-two.pdf" ;;
    *) cat "$pristine/$1" ;;
  esac
}

start() {
  (cd "$maps" && exec "$program" 2>> "$errors") &
  pid=$!
  started=$(started_at "$pid")
  main=$(wait_window '^Terravex West Oakland' 30) || fail "start: the main window did not appear"
  wait_painted "$main" 20 || fail "start: the main window shows no picture"
  eval "$(xdotool getwindowgeometry --shell "$main")"
  wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
  # The client area starts below the menu bar: the first row that is neither menu face nor
  # its bottom line.
  shoot -window root "$work/screen.png" || fail "no screenshot"
  top=$wy
  while [ "$top" -lt $((wy + 60)) ]; do
    colour=$(convert "$work/screen.png" -crop 1x1+$((wx + 4))+"$top" txt:- | tail -n 1 |
      awk '{print $3}')
    case "$colour" in '#000000' | '#EFEFEF' | '#D6D6D6') top=$((top + 1)) ;; *) break ;; esac
  done
}

# The program is known by its process and the moment that process started: on a busy machine
# the number of a program that ended soon names another process.
started_at() { awk '{print $22}' "/proc/$1/stat" 2> /dev/null; }
# The map's part of the main window: below the menu bar and the ribbon, inside the scroll bars.
map_area() {
  snap "$1.window" &&
    convert "png:$1.window" -crop "$((ww - 30))x$((wh - (top - wy) - 80))+4+$((top - wy + 40))" \
      +repage "png:$1"
}
alive() {
  [ -n "${pid:-}" ] && [ "$(started_at "$pid")" = "$started" ] &&
    [ "$(awk '{print $3}' "/proc/$pid/stat" 2> /dev/null)" != Z ]
}
gone() { ! alive; }
# Forgets the program once it has ended, so that nothing is sent to a process that took its
# number (lib.sh kills $pid at the end).
ended() {
  wait_until "$1" gone || return 1
  wait "$pid" 2> /dev/null
  pid=""
}
stop() { alive && kill "$pid"; ended 10; }
focus() { xdotool windowactivate --sync "$1" 2> /dev/null; xdotool windowfocus --sync "$1" 2> /dev/null; }
# A screenshot of a window that has just gone may never come back: each is given 10 s.
shoot() { timeout 10 import "$@" 2> /dev/null; }
snap() { shoot -window "$main" "png:$1"; }

# The program's message boxes shown now, one "WINDOW CAPTION" a line. The print job's own
# dialog shares its caption with the print failure's box; it is known by its size.
boxes() {
  local w name
  for w in $(xdotool search --onlyvisible --pid "$pid" 2> /dev/null); do
    name=$(xdotool getwindowname "$w" 2> /dev/null)
    case "$name" in
      'Terravex' | 'Terravex Fatal Error' | 'Terravex Find' | 'Change Map' | 'Print Map')
        [ "$name" = 'Print Map' ] &&
          [ "$(xdotool getwindowgeometry "$w" 2> /dev/null | sed -n 's/.*Geometry: //p')" = \
            "$progress_size" ] && continue
        echo "$w $name" ;;
    esac
  done
}

# Waits until the program is quiet (its window's picture settled, or it ended), answers the
# boxes that came meanwhile with Enter, and counts them for the change.
answer_boxes() {
  local line w name n
  for ((n = 0; n < 50; n++)); do
    alive || return 0
    line=$(boxes | head -n 1)
    if [ -z "$line" ]; then
      settled_picture "$work/quiet.png" snap 5 > /dev/null 2>&1
      line=$(boxes | head -n 1)
      [ -z "$line" ] && return 0
    fi
    w=${line%% *}
    name=${line#* }
    shown=$((shown + 1))
    shoot -window root "$out/e2e-filemutations-${change// /-}-box$shown.png"
    echo "  box $shown after $step: $name"
    [ "$name" = 'Terravex Fatal Error' ] && fatal=$((fatal + 1))
    focus "$w"
    xdotool key Return
    wait_until 10 window_gone_id "$w" || fail "$step: the box \"$name\" stayed after Enter"
    # After its one fatal box the program ends: nothing more is asked of it (the change's
    # checks wait for the end).
    [ "$name" = 'Terravex Fatal Error' ] && return 0
  done
  fail "$step: boxes without end"
}
window_gone_id() { ! xdotool getwindowname "$1" > /dev/null 2>&1 || ! xwininfo -id "$1" 2> /dev/null | grep -q IsViewable; }

key() { focus "$main"; xdotool key "$@"; }
menu() {
  key "$1"
  wait_menu "$pid" 10 || fail "$step: $1 opened no menu"
  shift
  xdotool key "$@"
}

# Opens the dialog whose caption matches $1 by the menu keys after it, into $opened; the first
# command on a changed map only has it reloaded, so it is given once more when nothing opened.
# False when it did not open.
dialog() {
  local caption=$1
  shift
  menu "$@"
  opened=$(wait_window "$caption" 5) && return 0
  answer_boxes
  alive || return 1
  menu "$@"
  opened=$(wait_window "$caption" 5)
}

click_road() {
  step="$change: click"
  xdotool mousemove $((wx + 600)) $((top + 288)) click 1   # on Chase Street at zoom 1
  answer_boxes
}
scroll() {
  step="$change: scroll"
  key Down Down Next Right Home shift+Home
  answer_boxes
}
zoom() {
  step="$change: zoom"
  key minus
  answer_boxes
  alive && key plus
  answer_boxes
}
query() {
  step="$change: query"
  dialog '^Query ' alt+c Return || { answer_boxes; return; }
  local d=$opened
  focus "$d"
  xdotool type --delay 40 '<All>'
  xdotool key Return
  wait_until 10 window_gone_id "$d" || fail "$step: the query dialog stayed"
  answer_boxes
}
find_address() {
  step="$change: find"
  # Find Address is greyed without an index: its menu then stays open.
  dialog '^Find Address$' alt+c f || { xdotool key Escape; answer_boxes; return; }
  local d=$opened
  focus "$d"
  xdotool type --delay 40 '200'
  xdotool key Tab
  xdotool type --delay 40 'Goss Street'
  xdotool key Return
  wait_until 10 window_gone_id "$d" || answer_boxes
  answer_boxes
  # The dialog stays open after a refused lookup.
  if alive && xdotool getwindowname "$d" > /dev/null 2>&1 && window_visible "$d"; then
    focus "$d"
    xdotool key Escape
    answer_boxes
  fi
}
window_visible() { xwininfo -id "$1" 2> /dev/null | grep -q IsViewable; }
print_map() {
  step="$change: print"
  local before after i
  before=$(stat -c %Y.%i "$work/map.pdf" "$work/map-two.pdf" 2> /dev/null | tr '\n' ' ')
  menu alt+f m
  for ((i = 0; i < 600; i++)); do
    alive || break
    after=$(stat -c %Y.%i "$work/map.pdf" "$work/map-two.pdf" 2> /dev/null | tr '\n' ' ')
    [ "$after" != "$before" ] && break
    [ -n "$(boxes)" ] && break
    sleep 0.1
  done
  answer_boxes
}
# Change Map lists the catalogue's names in order: US Painted Map, United States, West Oakland.
# A catalogue changed under the program may list other names: then any map will do.
switch_to() {
  local downs=$1 caption=$2 i
  menu alt+f c
  chooser=$(wait_nameless "$pid" 10 "$guide_size") || { answer_boxes; return 1; }
  focus "$chooser"
  for ((i = 0; i < downs; i++)); do xdotool key Down; done
  xdotool key Return
  # Change Map goes once the map is chosen; it stays, after a message, when it refused a name.
  wait_until 10 chosen
  answer_boxes
  alive || return 0
  if window_visible "$chooser"; then
    [ "$shown" -eq 0 ] && fail "$step: Change Map stayed open without a message"
    focus "$chooser"
    xdotool key Escape
    wait_until 10 window_gone_id "$chooser" || fail "$step: Change Map stayed open after Escape"
    return 0
  fi
  # A catalogue or a setup file changed under the program may name the map otherwise.
  case "$file" in guide.ini | oak.ini) return 0 ;; esac
  wait_window "$caption" 10 > /dev/null || [ "$shown" -gt 0 ] ||
    fail "$step: the map shown is not the one chosen ($caption)"
}
chosen() { window_gone_id "$chooser" || [ -n "$(boxes)" ]; }
switch_maps() {
  step="$change: switch to usc"
  switch_to 1 '^Terravex United States' || answer_boxes
  alive && [ "$fatal" -eq 0 ] || return 0
  step="$change: switch back to oak"
  switch_to 3 '^Terravex West Oakland' || answer_boxes
}

# The program still takes input: its File menu opens, and Escape closes it.
responds() {
  step="$change: responds"
  menu alt+f Escape
  wait_no_menu "$pid" 10 || fail "$step: the File menu stayed open"
}

# The bytes left in $maps/$1 are those the change put there ("" for none).
expect_untouched() {
  local file=$1 what=$2
  if [ -n "$expected" ]; then
    cmp -s "$maps/$file" "$expected" || fail "$change: the program wrote into $file ($what)"
  elif [ -s "$maps/$file" ]; then
    fail "$change: $file, removed, came back with contents ($what)"
  fi
}

start
# The print job's dialog and the Change Map dialog, in pixels: their templates (100 x 50 and
# 160 x 128 dialog units) scaled by the dialog font, measured on the Find Address dialog
# (104 x 132).
step=setup
dialog '^Find Address$' alt+c f || fail "setup: Find Address did not open"
f=$opened
eval "$(xdotool getwindowgeometry --shell "$f")"
lw=$(((4 * WIDTH + 52) / 104))
lh=$(((8 * HEIGHT + 66) / 132))
progress_size="$((100 * lw / 4))x$((50 * lh / 8))"
guide_size="$((160 * lw / 4))x$((128 * lh / 8))"
focus "$f"
xdotool key Escape
wait_until 10 window_gone_id "$f" || fail "setup: Find Address stayed open"

changes=0
for file in ${TERRAVEX_MUTATED:-oak.ini oak0.fil oak1.fil oak2.fil oak.idx oak25.fil title.bmp guide.ini win.ini}; do
  for how in remove truncate replace rewrite; do
    change="$file $how"
    alive || start
    shown=0
    fatal=0
    step="$change: before"
    if [ "$file" = oak25.fil ]; then
      find_address  # the scratch file exists after a found address
      [ -s "$maps/oak25.fil" ] || fail "$change: Find Address wrote no oak25.fil"
    fi
    expected="$work/expected"
    case "$how" in
      remove) rm -f "$maps/$file"; expected="" ;;
      truncate) truncate -s $(($(stat -c %s "$maps/$file") / 2)) "$maps/$file" ;;
      replace) alternative "$file" > "$maps/$file.incoming"; mv "$maps/$file.incoming" "$maps/$file" ;;
      rewrite) alternative "$file" > "$work/alternative"; cat "$work/alternative" > "$maps/$file" ;;
    esac
    [ -n "$expected" ] && cp "$maps/$file" "$expected"
    # A road file replaced by another map's: the click has the map reloaded, and the new roads
    # are drawn. A title picture is read only at the start: the same click changes nothing of
    # the map (so that the click alone draws nothing there).
    case "$change" in
      'oak0.fil replace' | 'title.bmp replace')
        settled_picture "$work/before.png" map_area 10 || fail "$change: the map did not settle" ;;
    esac
    click_road
    case "$change" in
      'oak0.fil replace' | 'title.bmp replace')
        settled_picture "$work/after.png" map_area 10 || fail "$change: the map did not settle"
        cp "$work/after.png" "$out/e2e-filemutations-${change// /-}-after-click.png"
        if [ "$file" = oak0.fil ]; then
          same_picture "$work/before.png" "$work/after.png" &&
            fail "$change: the map was not reloaded at the click (the old roads are drawn)"
        else
          same_picture "$work/before.png" "$work/after.png" ||
            fail "$change: the click changed the map's picture"
        fi ;;
    esac
    alive && expect_untouched "$file" "after the click"
    for action in scroll zoom query find_address print_map switch_maps responds; do
      alive && [ "$fatal" -eq 0 ] || break
      "$action"
    done
    # The scratch file is the program's to write again once the map was reloaded.
    [ "$file" != oak25.fil ] && expect_untouched "$file" "after every action"
    [ "$shown" -le 1 ] || fail "$change: $shown message boxes (see $out/e2e-filemutations-*)"
    if [ "$fatal" -gt 0 ]; then
      ended 20 || fail "$change: the program went on after its fatal box"
      echo "  $change: ended after one fatal box"
    elif ! alive; then
      fail "$change: the program ended without a fatal box"
    fi
    grep -qE 'AddressSanitizer|runtime error|LeakSanitizer' "$errors" &&
      fail "$change: the sanitizers reported: $(head -c 2000 "$errors")"
    # The file as it was, for the next change (the program reloads it at its next read).
    if [ "$file" = oak25.fil ]; then
      rm -f "$maps/oak25.fil"
    else
      cp "$pristine/$file" "$maps/$file.incoming" && mv "$maps/$file.incoming" "$maps/$file"
    fi
    # A program left on another map is started again on oak.
    if alive && [ -z "$(xdotool search --onlyvisible --name '^Terravex West Oakland' 2> /dev/null)" ]; then
      stop
    fi
    changes=$((changes + 1))
  done
done
stop
echo "e2e filemutations: passed ($changes changes)"
