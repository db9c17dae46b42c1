# Waiting for what a whole-program run awaits under X: a window, its picture, a menu, a file, the
# program's end. Each wait polls ten times a second and gives up after its limit in seconds with
# status 1. Source it.

# Runs the command until it succeeds; 1 when it has not within $1 seconds.
wait_until() {
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Prints the id of the first shown window whose name matches $1; waits up to $2 seconds.
wait_window() {
  local i found
  for ((i = 0; i < $2 * 10; i++)); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$found" ] && echo "$found" && return 0
    sleep 0.1
  done
  return 1
}

window_gone() { ! xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; }
# Waits until no shown window's name matches $1.
wait_gone() { wait_until "$2" window_gone "$1"; }

process_gone() { ! kill -0 "$1" 2> /dev/null; }
# Waits until process $1 has ended.
wait_exit() { wait_until "$2" process_gone "$1"; }

# Waits until file $2 holds the text $1 (a grep pattern).
wait_grep() { wait_until "$3" grep -aq -- "$1" "$2"; }

# True when window $1 shows a picture: more than one colour. A window has been painted by then,
# and the program takes input.
painted() {
  local colours
  colours=$(import -window "$1" png:- 2> /dev/null | identify -format '%k' - 2> /dev/null)
  [ "${colours:-0}" -gt 1 ]
}
wait_painted() { wait_until "$2" painted "$1"; }

# Prints the ids of the shown windows of process $1 that have no title of their own: menus
# that have opened, and dialogs without a caption. The toolkit names such a window after the
# program ("terravex", in lower case; no caption of the program's is).
nameless_windows() {
  local w name
  for w in $(xdotool search --onlyvisible --pid "$1" 2> /dev/null); do
    name=$(xdotool getwindowname "$w" 2> /dev/null)
    [ -z "$name" ] || [ "$name" = terravex ] && echo "$w"
  done
}
menu_open() { [ -n "$(nameless_windows "$1")" ]; }
menu_closed() { [ -z "$(nameless_windows "$1")" ]; }
# Waits until a menu of process $1 has opened, or until none is open.
wait_menu() { wait_until "$2" menu_open "$1"; }
wait_no_menu() { wait_until "$2" menu_closed "$1"; }

# Prints the id of a shown nameless window of process $1 that is $3 pixels (WIDTHxHEIGHT);
# waits up to $2 seconds.
wait_nameless() {
  local i w
  for ((i = 0; i < $2 * 10; i++)); do
    for w in $(nameless_windows "$1"); do
      [ "$(xdotool getwindowgeometry "$w" 2> /dev/null | sed -n 's/.*Geometry: //p')" = "$3" ] &&
        echo "$w" && return 0
    done
    sleep 0.1
  done
  return 1
}

# Pictures: $2 is a command that writes the picture looked at into the file it is given.
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# Takes pictures with command $2 into file $1 until two in a row are the same: the picture has
# settled. Waits up to $3 seconds.
settled_picture() {
  local file=$1 take=$2 limit=$3 i
  "$take" "$file.previous"
  for ((i = 0; i < limit * 10; i++)); do
    sleep 0.1
    "$take" "$file"
    same_picture "$file" "$file.previous" && { rm -f "$file.previous"; return 0; }
    mv "$file" "$file.previous"
  done
  return 1
}
# Takes pictures with command $3 into file $2 until one differs from the picture in file $1,
# then until it has settled. Waits up to $4 seconds.
changed_picture() {
  local before=$1 file=$2 take=$3 limit=$4 i
  for ((i = 0; i < limit * 10; i++)); do
    "$take" "$file"
    same_picture "$before" "$file" || { settled_picture "$file" "$take" "$limit"; return; }
    sleep 0.1
  done
  return 1
}
# Takes pictures with command $3 into file $2 until one is the same as the picture in file $1.
same_picture_again() {
  local before=$1 file=$2 take=$3 limit=$4 i
  for ((i = 0; i < limit * 10; i++)); do
    "$take" "$file"
    same_picture "$before" "$file" && return 0
    sleep 0.1
  done
  return 1
}

# Dialog controls from the dialog's geometry: a control's place in the template, in dialog
# units, scaled by the dialog's real size in pixels over its template size.
#   control_centre DIALOG TEMPLATE_WIDTH TEMPLATE_HEIGHT X Y WIDTH HEIGHT
# prints the screen point at the centre of the control, "X Y".
control_centre() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$((X + (2 * $4 + $6) * WIDTH / (2 * $2))) $((Y + (2 * $5 + $7) * HEIGHT / (2 * $3)))"
}
# Clicks the control at its centre (arguments as control_centre).
click_control() {
  local at
  at=$(control_centre "$@")
  xdotool mousemove ${at% *} ${at#* } click 1
}
