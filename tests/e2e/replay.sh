# Shared by the replays of reported faults: a program started on fresh copies of the sample
# maps, the map's client area on the screen, menus, map clicks at world points and dialog
# controls. Source it after lib.sh.

results=""

# Starts the program in a new working directory made of the samples, with WIN.INI lines $2...
# under [Terravex]; $1 is the map's caption. Sets pid, main, run (the directory), cx and cy
# (the client area's top-left corner on the screen).
start() {
  local caption=$1 line
  shift
  [ -n "${pid:-}" ] && kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
  run=$(mktemp -d "$work/run.XXXXXX")
  cp "$data"/title.bmp "$data"/guide.ini "$data"/usc* "$data"/oak* "$run/"
  { echo '[Terravex]'; for line in "$@"; do echo "$line"; done; } > "$run/win.ini"
  export TERRAVEX_WININI="$run/win.ini"
  (cd "$run" && exec "$program") &
  pid=$!
  main=$(wait_window "^$caption\$" 30) || { echo "the main window did not appear"; return 1; }
  wait_painted "$main" 20 || { echo "the main window shows no picture"; return 1; }
  client_corner
}

# The client area starts below the menu bar: the first row that is neither menu face nor its
# bottom line.
client_corner() {
  local X Y WIDTH HEIGHT SCREEN WINDOW colour
  eval "$(xdotool getwindowgeometry --shell "$main")"
  import -window root "$work/screen.png" 2> /dev/null
  cx=$X
  cy=$Y
  while [ "$cy" -lt $((Y + 60)) ]; do
    colour=$(convert "$work/screen.png" -crop 1x1+$((X + 4))+"$cy" txt:- | tail -n 1 | awk '{print $3}')
    case "$colour" in '#000000' | '#EFEFEF' | '#D6D6D6') cy=$((cy + 1)) ;; *) break ;; esac
  done
}

focus() { xdotool windowactivate --sync "$1" 2> /dev/null; xdotool windowfocus --sync "$1" 2> /dev/null; }
# Opens the main window's menu $1, then presses the keys after it.
menu() {
  focus "$main"
  xdotool key "$1"
  wait_menu "$pid" 10 || { echo "$1 opened no menu"; return 1; }
  shift
  xdotool key "$@"
}
# A click at world point ($1, $2) of the map shown at zoom $3 without scrolling.
click_world() { xdotool mousemove $((cx + $1 / $3)) $((cy + $2 / $3)) click 1; }
# The dialog named $1, painted; its id is printed.
dialog() {
  local d
  d=$(wait_window "^$1\$" 10) || return 1
  wait_painted "$d" 10 || return 1
  echo "$d"
}
# Types into the focused control of dialog $1.
type_in() { focus "$1"; xdotool type --delay 40 "$2"; }
# The number of shown windows named $1.
windows_named() { xdotool search --onlyvisible --name "$1" 2> /dev/null | wc -l; }
# True while the program runs and shows no fatal error.
alive() { kill -0 "$pid" 2> /dev/null && window_gone '^Terravex Fatal Error$'; }
# Save Overlay under its proposed name SAVE: the query selection's entries, 11 bytes each.
save_overlay() {
  local d
  menu alt+c v || return 1
  d=$(dialog 'Save Overlay') || { echo "Save Overlay did not open"; return 1; }
  focus "$d"
  xdotool key Return
  wait_gone '^Save Overlay$' 10 || { echo "Save Overlay stayed open"; return 1; }
}
# The size of file $1 once it stands still.
settled_size() {
  local previous=-1 now i
  for ((i = 0; i < 50; i++)); do
    now=$(stat -c %s "$1" 2> /dev/null || echo -1)
    [ "$now" = "$previous" ] && [ "$now" != -1 ] && { echo "$now"; return 0; }
    previous=$now
    sleep 0.2
  done
  echo "$now"
}

# Runs replay $1 (the function replay_$1, which fails with the reason as its last line),
# described by $2, and notes its outcome; a failure shows all the replay said.
replay() {
  local item=$1 what=$2 reason
  if "replay_$item" > "$work/replay$item.log" 2>&1; then
    echo "item $item ($what): passed"
    results+="pass "
  else
    reason=$(tail -n 1 "$work/replay$item.log")
    import -window root "$out/e2e-replay-item$item.png" 2> /dev/null
    echo "FAIL item $item ($what): $reason"
    sed 's/^/    /' "$work/replay$item.log"
    results+="fail "
  fi
  [ -n "${pid:-}" ] && kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
  pid=
  return 0
}

# The status of the whole run: 1 when a replay failed or none ran, else 0.
finish() {
  case "$results" in
    *fail* | "") exit 1 ;;
    *) exit 0 ;;
  esac
}
