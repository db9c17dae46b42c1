#!/usr/bin/env bash
# "Making maps with tvx" from an empty folder, by real X input: tvx import and tvx index of an
# OpenStreetMap town into a new folder (with a database of its houses, to see where they are),
# Terravex started there opening the new map, and Find Address placing a house number of the
# source on its street beside its house.
set -u
. "$(dirname "$0")/lib.sh"
tvx="$(dirname "$program")/tools/tvx"
osm="$data/../tests/fixtures/osm/town-10.068-48.135.osm"
maps="$work/maps"
mkdir "$maps"
printf '[Terravex]\n' > "$work/win.ini"

tag() { echo "hstore_get_value(other_tags, '$1')"; }
houses="SELECT $(tag addr:housenumber) AS n, GEOMETRY FROM multipolygons
  WHERE $(tag addr:street) = 'Goethestraße' AND n = '11'
  UNION ALL SELECT $(tag addr:housenumber) AS n, GEOMETRY FROM points
  WHERE $(tag addr:street) = 'Goethestraße' AND n = '11'"
(cd "$maps" && "$tvx" import kb --name Kirchberg --unit "100 feet" --scale 100 \
  --proj "+proj=tmerc +lat_0=48.136 +lon_0=10.0695 +datum=WGS84" \
  --roads "$osm" --layer lines --where "highway IS NOT NULL AND name IS NOT NULL" --label name \
  --db 1 "$osm" --dialect SQLITE --sql "$houses" --label n --title Houses \
  --catalogue Kirchberg) > "$work/import.txt" 2>&1 || fail "tvx import: $(cat "$work/import.txt")"
(cd "$maps" && "$tvx" index kb --numbers "$osm") > "$work/index.txt" 2>&1 ||
  fail "tvx index: $(cat "$work/index.txt")"
(cd "$maps" && "$tvx" check kb) > "$work/check.txt" 2>&1 || fail "tvx check: $(cat "$work/check.txt")"
[ -e "$maps/title.bmp" ] && [ -e "$maps/guide.ini" ] || fail "no title.bmp or guide.ini"

# Opens the menu $1 of the main window and presses the keys after it.
menu() {
  xdotool windowfocus --sync "$main" 2>/dev/null
  xdotool key "$1"
  wait_menu "$pid" 10 || fail "$1 opened no menu"
  shift
  xdotool key "$@"
}

(cd "$maps" && exec "$program") &
pid=$!
# WIN.INI names no map of this folder: the program opens the catalogue's first map, the new one,
# and makes no file of any other map.
main=$(wait_window '^Terravex Kirchberg$' 30) ||
  { import -window root "$out/e2e-makemap.png" 2>/dev/null; fail "the new map did not open"; }
wait_painted "$main" 20 || fail "the main window shows no picture"
others=$(cd "$maps" && ls | grep -v '^kb' | grep -v -x -e title.bmp -e guide.ini)
[ -z "$others" ] || fail "files of another map were made: $others"

menu alt+c f
find=$(wait_window '^Find Address$' 10) || fail "Find Address did not open"
wait_painted "$find" 10 || fail "Find Address shows no picture"
# The FIND template (104 x 132 dialog units): the number box at (46, 4), 54 x 12; the street
# box at (4, 20), 96 x 12; "Find" at (8, 114), 40 x 14.
click_control "$find" 104 132 46 4 54 12
xdotool type --delay 60 '11'
click_control "$find" 104 132 4 20 96 12
xdotool type --delay 60 'Goethe'
click_control "$find" 104 132 8 114 40 14
found_or_refused() { window_gone '^Find Address$' || ! window_gone '^Terravex Find$'; }
wait_until 10 found_or_refused || fail "Find neither found nor refused 11 Goethestraße"
window_gone '^Terravex Find$' || fail "Find Address did not find 11 Goethestraße"
wait_until 10 test -s "$maps/kb25.fil" || fail "no found item was stored"
root_picture() { import -window root "$1" 2>/dev/null; }
settled_picture "$out/e2e-makemap.png" root_picture 10 || true

# The item found: on the street (its segment and the side offset of 3 units) and within 30 m
# (98 units of a foot) of the house.
found=$("$tvx" dump kb25.fil --dir "$maps") || fail "no found item: $found"
echo "$found" | grep -q 'name "11 Goethestraße"' || fail "found: $found"
road=$("$tvx" dump kb0.fil --dir "$maps" | grep 'name "Goethestraße"')
house=$("$tvx" dump kb1.fil --dir "$maps" | grep 'name "11"')
points() { grep -o '[ML]([0-9]*,[0-9]*)' | tr -d 'ML()' | tr ',' ' '; }
{
  echo "$found" | points | sed 's/^/found /'
  echo "$house" | points | sed 's/^/house /'
  echo "$road" | grep -o '[ML]([0-9]*,[0-9]*)' | tr -d '()' | tr ',' ' ' | sed 's/^/road /'
} | awk '
  $1 == "found" { fx = $2; fy = $3 }
  $1 == "house" { hx = $2; hy = $3 }
  $1 == "road" { n++; tag[n] = substr($2, 1, 1); x[n] = substr($2, 2); y[n] = $3 }
  END {
    best = 1e9
    for (k = 2; k <= n; k++) {
      if (tag[k] == "M") continue
      dx = x[k] - x[k-1]; dy = y[k] - y[k-1]; l = dx * dx + dy * dy
      t = l == 0 ? 0 : ((fx - x[k-1]) * dx + (fy - y[k-1]) * dy) / l
      t = t < 0 ? 0 : (t > 1 ? 1 : t)
      ex = x[k-1] + t * dx - fx; ey = y[k-1] + t * dy - fy
      d = sqrt(ex * ex + ey * ey); if (d < best) best = d
    }
    house = sqrt((fx - hx) ^ 2 + (fy - hy) ^ 2)
    printf "found at %d,%d: %.1f units from the street, %.1f from the house\n", fx, fy, best, house
    exit !(best <= 4.3 && house <= 98)
  }' || fail "11 Goethestraße was placed away from its house"

kill -0 "$pid" 2>/dev/null || fail "the program ended early"
echo "e2e makemap: passed"
