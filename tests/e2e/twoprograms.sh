#!/usr/bin/env bash
# Two Terravex and tvx on one map, by real X input and real processes: the first Terravex may
# change the map; a second one on it says once that it shows it read-only and has
# " (read-only)" in its caption; tvx import --overwrite of the map refuses while either shows
# it, names the process and leaves the map's files as they were; once both have ended it
# replaces the map, and the next Terravex may change it again.
set -u
. "$(dirname "$0")/lib.sh"
tvx="$(dirname "$program")/tools/tvx"
osm="$data/../tests/fixtures/osm/town-10.068-48.135.osm"
maps="$work/maps"
mkdir "$maps"
printf '[Terravex]\ncode=kb\n' > "$work/win.ini"

tvx_import() {
  (cd "$maps" && "$tvx" import kb --name Kirchberg --unit "100 feet" --scale 100 \
    --proj "+proj=tmerc +lat_0=48.136 +lon_0=10.0695 +datum=WGS84" \
    --roads "$osm" --layer lines --where "highway IS NOT NULL AND name IS NOT NULL" \
    --label name --catalogue Kirchberg "$@")
}
tvx_import > "$work/import.txt" 2>&1 || fail "tvx import: $(cat "$work/import.txt")"
files() { (cd "$maps" && md5sum kb*); }

# Starts a Terravex in the folder of maps; sets $1 to its process and $2 to the process's
# start, for alive (a number of an ended process may soon name another).
started_at() { awk '{print $22}' "/proc/$1/stat" 2> /dev/null; }
start() {
  (cd "$maps" && exec "$program") &
  eval "$1=$! $2=$(started_at $!)"
}
alive() {
  [ "$(started_at "$1")" = "$2" ] && [ "$(awk '{print $3}' "/proc/$1/stat" 2> /dev/null)" != Z ]
}
# The shown window of process $1 whose name matches $2, waiting up to $3 seconds.
window_of() {
  local i w
  for ((i = 0; i < $3 * 10; i++)); do
    for w in $(xdotool search --onlyvisible --pid "$1" 2> /dev/null); do
      xdotool getwindowname "$w" 2> /dev/null | grep -q -- "$2" && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# Ends Terravex $1 (start $2) with Ctrl+Q on its window $3.
quit() {
  xdotool windowactivate --sync "$3" 2> /dev/null
  xdotool windowfocus --sync "$3" 2> /dev/null
  xdotool key ctrl+q
  wait_until 20 eval "! alive $1 $2" || fail "Terravex $1 did not end at Ctrl+Q"
  wait "$1" 2> /dev/null
}
# tvx import --overwrite is refused, naming one of the Terravex processes $@ that show the map,
# and the map is as it was.
refused_for() {
  local before status named=""
  before=$(files)
  tvx_import --overwrite > "$work/import.txt" 2>&1
  status=$?
  [ "$status" = 1 ] || fail "tvx import --overwrite gave $status while Terravex $* shows the map: $(cat "$work/import.txt")"
  for p in "$@"; do
    grep -qx "tvx import: map kb is open in Terravex, process $p" "$work/import.txt" && named=$p
  done
  [ -n "$named" ] || fail "tvx import said: $(cat "$work/import.txt") (Terravex: $*)"
  [ "$(files)" = "$before" ] || fail "tvx import changed the map's files while Terravex shows it"
}

start first first_start
main1=$(window_of "$first" '^Terravex Kirchberg$' 30) || fail "the first Terravex did not open the map"
wait_painted "$main1" 20 || { import -window root "$out/e2e-twoprograms-first.png" 2> /dev/null; fail "the first Terravex shows no picture"; }

start second second_start
box=$(window_of "$second" '^Terravex$' 30) || fail "the second Terravex gave no message"
import -window root "$out/e2e-twoprograms-second.png" 2> /dev/null
xdotool windowactivate --sync "$box" 2> /dev/null
xdotool key Return
main2=$(window_of "$second" '^Terravex Kirchberg (read-only)$' 30) ||
  fail "the second Terravex does not show the map read-only"
wait_painted "$main2" 20 || fail "the second Terravex shows no picture"
sleep 1
[ -z "$(window_of "$second" '^Terravex$' 1)" ] || fail "the second Terravex gave a second message"
[ -n "$(window_of "$first" '^Terravex Kirchberg$' 1)" ] || fail "the first Terravex lost its map"

refused_for "$first" "$second"
quit "$first" "$first_start" "$main1"
# The second still shows the map: tvx now names it.
refused_for "$second"
quit "$second" "$second_start" "$main2"

tvx_import --overwrite > "$work/import.txt" 2>&1 || fail "tvx import after both ended: $(cat "$work/import.txt")"
start third third_start
main3=$(window_of "$third" '^Terravex Kirchberg$' 30) ||
  fail "a Terravex after the others did not open the map to change it"
quit "$third" "$third_start" "$main3"
echo "e2e twoprograms: passed"
