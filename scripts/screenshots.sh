#!/usr/bin/env bash
# Makes the pictures of the README and the guide from the running program under Xvfb, so that
# they show what the program shows: the main window on each map of the catalogue in data/, a
# query, and a printed page. They go to data/help/ (beside guide.hlp, which shows some of them).
#   scripts/screenshots.sh [path/to/terravex]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${TERRAVEX_SCREENSHOTS_X:-}" ]; then
  "$root/scripts/setup.sh"
  [ -n "${1:-}" ] || "$root/scripts/build.sh" release > /dev/null
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env TERRAVEX_SCREENSHOTS_X=1 "$0" "$@"
fi
program=$(realpath "${1:-$root/build/release/terravex}")
out="$root/data/help"
mkdir -p "$out"
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2> /dev/null; rm -rf "$work"' EXIT
find "$root/data" -maxdepth 1 -type f -exec cp {} "$work/" \;
export TERRAVEX_WININI="$work/win.ini"

fail() { echo "screenshots: $*" >&2; exit 1; }
. "$root/tests/e2e/wait.sh"
# Keeps a picture small: 70 % of its size, at most 256 colours.
keep() {
  convert "$1" -resize 70% -colors 256 -strip "PNG8:$out/$2"
  echo "data/help/$2: $(identify -format '%wx%h' "$out/$2"), $(stat -c %s "$out/$2") bytes"
}
# Starts Terravex on the map and waits for its main window, whose id goes to $win.
start() {
  printf '[Terravex]\ncode=%s\n[windows]\ndevice=Terravex PDF,pdf,%s\n' "$1" "$work/map.pdf" \
    > "$work/win.ini"
  local name
  name=$(grep -m 1 -i '^name=' "$work/$1.ini" | cut -d= -f2- | tr -d '\r')
  (cd "$work" && exec "$program") > /dev/null &
  pid=$!
  win=$(wait_window "^Terravex $name\$" 30) || fail "the main window of $1 ($name) did not appear"
  sleep 1
}
stop() {
  kill "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  pid=""
}
# Clicks at a point given in thousandths of the window's width and height.
click_at() {
  local geometry width height
  geometry=$(xdotool getwindowgeometry "$1" | awk '/Geometry/ { print $2 }')
  width=${geometry%x*}
  height=${geometry#*x}
  xdotool mousemove --window "$1" $((width * $2 / 1000)) $((height * $3 / 1000)) click \
    ${4:+--repeat $4 --delay 80} 1
}

codes=$(tr ',' '\n' < "$work/guide.ini" | sed 's/.*://' | tr -d '\r ')
first=""
for code in $codes; do
  [ -f "$work/$code.ini" ] || continue
  first=${first:-$code}
  start "$code"
  import -window "$win" "$work/shot.png"
  keep "$work/shot.png" "map-$code.png"
  stop
done
[ -n "$first" ] || fail "no map of the catalogue in data/"

# A query on the first map: Query DataBase (the ribbon's first button), "<All>" chosen with a
# double-click, then the Query button.
start "$first"
xdotool mousemove --window "$win" 16 36 click 1
dialog=$(wait_window '^Query ' 10) || fail "the query dialog did not open"
sleep 0.5
click_at "$dialog" 180 190 2
sleep 0.5
click_at "$dialog" 263 900
sleep 1.5
xdotool search --onlyvisible --name '^Query ' > /dev/null && fail "the query dialog stayed open"
import -window "$win" "$work/shot.png"
keep "$work/shot.png" "query.png"

# The printed page: File > Print Map... (the second item from the end of the File menu).
xdotool windowfocus --sync "$win" 2> /dev/null || true
xdotool key --window "$win" alt+f; sleep 0.5
xdotool key --window "$win" Up; sleep 0.2
xdotool key --window "$win" Up; sleep 0.2
xdotool key --window "$win" Return
for ((i = 0; i < 100; i++)); do [ -s "$work/map.pdf" ] && break; sleep 0.2; done
[ -s "$work/map.pdf" ] || fail "Print Map wrote no PDF"
stop
pdftoppm -r 50 -png -singlefile "$work/map.pdf" "$work/page"
convert "$work/page.png" -bordercolor '#808080' -border 1 -colors 256 -strip "PNG8:$out/printed-page.png"
echo "data/help/printed-page.png: $(identify -format '%wx%h' "$out/printed-page.png"), $(stat -c %s "$out/printed-page.png") bytes"
