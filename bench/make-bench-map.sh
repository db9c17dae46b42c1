#!/usr/bin/env bash
# Makes the benchmark map "ub" in DIR with tvx import and tvx index: the largest road file tvx
# makes from the U.S. county lines (18273 points, the road file's limit is 18299), a database
# of 18300 places (the database limit: the 16487 cities of the contiguous states and the first
# 1813 of them once more, named with their state) and the address index of the county lines.
# With --tiny, the same kind of map from one state (Connecticut: its 8 counties and 183 places,
# a map of 2400 x 1600 units), for runs that check the benchmarks work rather than time them.
# Usage: bench/make-bench-map.sh [--tiny] path/to/tvx DIR
set -euo pipefail
tiny=
if [[ "${1:-}" == --tiny ]]; then
  tiny=1
  shift
fi
tvx=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$2
root=$(cd "$(dirname "$0")/.." && pwd)
src="$root/data/sources"
# The county lines ship in data/sources; the shared data beside the project holds them too.
counties="$src/counties-10m.json"
[[ -f "$counties" ]] || counties="$root/../shared/data/us-atlas/counties-10m.json"
if [[ -n "$tiny" ]]; then
  states='$2 == "CT"'
  where="substr(id, 1, 2) = '09'"
  extent=(--width 2400 --height 1600)
else
  states='$2 != "AK" && $2 != "HI" && $2 != "PR"'
  where="substr(id, 1, 2) NOT IN ('02','15','60','66','69','72','78')"
  extent=(--scale 1)
fi
mkdir -p "$dir"
cd "$dir"
# Quoted names hold commas; they are not repeated.
awk -F, 'NR == 1 { print; next }
  '"$states"' {
    print
    if ($0 !~ /"/ && n < 1813) extra[++n] = $0
  }
  END {
    for (i = 1; i <= n; i++) {
      split(extra[i], f, ",")
      line = extra[i]
      sub(/^[^,]*/, f[1] " " f[2], line)
      print line
    }
  }' "$src/us-cities.csv" > places.csv
"$tvx" import ub --name "US Counties" --unit miles "${extent[@]}" --zoom 1 \
  --proj "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=37.5 +lon_0=-96 +datum=WGS84 +units=m" \
  --roads "$counties" --layer counties --where "$where" \
    --boundaries --label name --title "County Lines" \
  --db 1 places.csv --label name --text1 state --text2 population \
    --title Places --symbol 2 --color 0,0,255 >/dev/null
"$tvx" index ub >/dev/null
rm places.csv
