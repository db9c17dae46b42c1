#!/usr/bin/env bash
# "Making maps with tvx" from an empty folder, by real X input: tvx import and tvx index of an
# OpenStreetMap town into a new folder (with a database of its houses, to see where they are),
# Terravex started there, Change Map to the new map, and Find Address placing a house number of
# the source on its street beside its house.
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

(cd "$maps" && exec "$program") &
pid=$!
# The folder has no map of WIN.INI's code: the program opens an empty map.
main=$(wait_window '^Terravex default$' 30) || fail "the main window did not appear"
sleep 1
xdotool windowfocus --sync "$main" key alt+f sleep 0.5 key c sleep 1
xdotool key Down sleep 0.2 key Return
main=$(wait_window '^Terravex Kirchberg$' 10) ||
  { import -window root "$out/e2e-makemap.png" 2>/dev/null; fail "Change Map did not open Kirchberg"; }
sleep 1

xdotool windowfocus --sync "$main" key alt+c sleep 0.5 key f
wait_window '^Find Address$' 10 > /dev/null || fail "Find Address did not open"
sleep 0.5
xdotool type --delay 60 '11'
xdotool key Tab
xdotool type --delay 60 'Goethe'
xdotool key Return
sleep 1
import -window root "$out/e2e-makemap.png" 2>/dev/null || true
[ -z "$(xdotool search --onlyvisible --name '^Find Address$' 2>/dev/null)" ] ||
  fail "Find Address stayed open"
[ -z "$(xdotool search --onlyvisible --name '^Terravex Find$' 2>/dev/null)" ] ||
  fail "Find Address did not find 11 Goethestraße"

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
