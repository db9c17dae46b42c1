#!/usr/bin/env bash
# Rebuilds the sample maps in data/ from the sources in data/sources/ with tvx import and
# tvx index: usc (the contiguous United States) and oak (West Oakland), the painted map usp drawn
# from usc with tvx render, and the catalogue guide.ini. Usage: scripts/make-sample-maps.sh [path/to/tvx]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tvx=${1:-}
if [[ -z "$tvx" ]]; then
  "$root/scripts/build.sh" release >/dev/null
  tvx="$root/build/release/tools/tvx"
fi
tvx=$(cd "$(dirname "$tvx")" && pwd)/$(basename "$tvx")
src="$root/data/sources"
out="$root/data"
cd "$out"
rm -f usc.ini usc[0-9]*.fil usc.idx oak.ini oak[0-9]*.fil oak.idx usp.ini usp[0-9]*.fil uspmap.bmp

# usc, "United States": the 48 contiguous states and the District of Columbia in an Albers
# equal-area projection, one world unit a mile (the distance unit 100 miles, 100 world units:
# the scale bar is 50 pixels at the opening zoom factor 2); the outlines of the neighbouring
# countries around them. Alaska, Hawaii and the territories are left out. The state lines have
# no address index: a long coast keeps its detail in several records of its name.
not_contiguous="'02','15','60','66','69','72','78'"
feature="CASE feature_code WHEN 'PPLC' THEN 'national capital' WHEN 'PPLA' THEN 'state capital'
  WHEN 'PPLA2' THEN 'county seat' ELSE 'city' END"
"$tvx" import usc --name "United States" --unit "100 miles" --scale 100 --zoom 2 \
  --proj "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=37.5 +lon_0=-96 +datum=WGS84 +units=m" \
  --roads "$src/states-10m.json" --layer states --where "id NOT IN ($not_contiguous)" \
    --boundaries --split-names --label name --short-names "$src/us-state-codes.csv" \
    --title "State Lines" --color 96,96,96 \
  --db 1 "$src/us-cities.csv" --dialect SQLITE \
    --sql "SELECT *, $feature AS feature,
             CASE WHEN name = 'Oakland' AND state = 'CA' THEN 'oak' ELSE '' END AS link
           FROM \"us-cities\"
           WHERE population >= 100000 AND state NOT IN ('AK', 'HI', 'PR')" \
    --label name --text1 state --text2 population --text3 feature --link link \
    --title Cities --symbol 2 --color 0,0,255 \
  --db 2 "$src/us-cities.csv" --dialect SQLITE \
    --sql "SELECT *, $feature AS feature FROM \"us-cities\"
           WHERE feature_code IN ('PPLA', 'PPLC') AND state NOT IN ('AK', 'HI', 'PR')" \
    --label name --text1 state --text2 population --text3 feature \
    --title Capitals --symbol 3 --color 160,0,160 \
  --db 3 "$src/naturalearth_lowres.shp" --where "name IN ('Canada', 'Mexico', 'Cuba', 'Bahamas')" \
    --type multi --label name --title Neighbours --color 150,150,150
"$tvx" check usc

# oak, "West Oakland": the OpenStreetMap extract in a transverse Mercator projection centred on
# it, one world unit a foot (the distance unit 100 feet, 100 world units: the scale bar is 100
# pixels at the opening zoom factor 1).
osm="$src/west-oakland.osm"
tag() { echo "hstore_get_value(other_tags, '$1')"; }
address="TRIM(COALESCE($(tag addr:housenumber), '') || ' ' || COALESCE($(tag addr:street), ''))"
"$tvx" import oak --name "West Oakland" --unit "100 feet" --scale 100 \
  --fit=-122.30258,37.80615,-122.29825,37.80914 \
  --proj "+proj=tmerc +lat_0=37.8076 +lon_0=-122.3004 +k=1 +datum=WGS84 +units=m" \
  --roads "$osm" --layer lines --where "highway IS NOT NULL AND name IS NOT NULL" \
    --label name --title Streets --color 64,64,64 --join-gap 200 \
  --db 1 "$osm" --dialect SQLITE \
    --sql "SELECT name, COALESCE($(tag amenity), $(tag shop), $(tag tourism), $(tag leisure),
                  $(tag disused:amenity), $(tag public_transport)) AS kind,
                  $address AS address, GEOMETRY
           FROM points WHERE name IS NOT NULL
           UNION ALL
           SELECT name, COALESCE(amenity, shop, tourism, leisure, NULLIF(building, 'yes')) AS kind,
                  $address AS address, GEOMETRY
           FROM multipolygons WHERE name IS NOT NULL" \
    --label name --text1 kind --text2 address --title Places --symbol 4 --color 0,128,0 \
  --db 2 "$osm" --layer multilinestrings --where "$(tag route) = 'bus'" \
    --type multi --label name --title "Bus Routes" --color 255,128,0

# The address index of oak: the house numbers OpenStreetMap has, and elsewhere 100 numbers for
# every 300 feet (3 units of 100 feet) from 100 at each street's last point.
numbers="SELECT $(tag addr:housenumber) AS number, $(tag addr:street) AS street, GEOMETRY
  FROM points WHERE number IS NOT NULL
  UNION ALL
  SELECT $(tag addr:housenumber) AS number, $(tag addr:street) AS street, GEOMETRY
  FROM multipolygons WHERE number IS NOT NULL"
"$tvx" index oak --first 100 --per-block 100 --block 3 \
  --numbers "$osm" --dialect SQLITE --sql "$numbers" --number-attr number --street-attr street
"$tvx" check oak

# usp, "US Painted Map": the state lines and neighbouring countries of usc drawn at zoom factor 2
# as its picture, one pixel two miles (a distance unit of 100 miles is 50 pixels), with the
# roads and the cities of usc divided to the picture's pixels, so that clicks on the picture
# still name the states and the cities lie where the picture shows them.
"$tvx" render usc --zoom 2 --db 3 --out uspmap.bmp
"$tvx" shrink usc0.fil usp0.fil --by 2
"$tvx" shrink usc1.fil usp1.fil --by 2 --single
cat > usp.ini <<'EOF'
[setup]
name=US Painted Map
unit=100 miles
scale=50
bitmap=1
Zoom=1

[DataBase]
db0=State Lines
db1=Cities

[dbtype]
type0=1
type1=0

[dbSymbol]
symbol0=1
symbol1=2

[dbColor]
red0=96
green0=96
blue0=96
red1=0
green1=0
blue1=255
EOF
"$tvx" check usp

# The catalogue: one run of Name:code entries.
printf '%s' "United States:usc,West Oakland:oak,US Painted Map:usp" > guide.ini
