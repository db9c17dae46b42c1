#!/usr/bin/env bash
# Makes the folder tvwatch works from: the benchmark map ub (make-bench-map.sh, with --tiny its
# one-state form), the samples usc and usp with the title picture, and what the floors and
# peers read: usc's roads as GeoJSON for gdal_rasterize and ub's place names in SQLite.
# Usage: bench/watch-maps.sh [--tiny] path/to/tvx DIR
set -euo pipefail
tiny=()
if [[ "${1:-}" == --tiny ]]; then
  tiny=(--tiny)
  shift
fi
tvx=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$2
root=$(cd "$(dirname "$0")/.." && pwd)
for tool in gdal_rasterize ogr2ogr sqlite3; do
  command -v "$tool" >/dev/null || { echo "watch-maps: needs $tool (scripts/setup.sh)" >&2; exit 2; }
done
mkdir -p "$dir"
"$root/bench/make-bench-map.sh" "${tiny[@]}" "$tvx" "$dir" >/dev/null 2>&1
cp "$root"/data/title.bmp "$root"/data/guide.ini "$root"/data/usc* "$root"/data/usp* "$dir/"
"$tvx" export usc 0 --dir "$dir" --out "$dir/usc-roads.geojson" >/dev/null
"$tvx" export ub 1 --dir "$dir" --out "$dir/places.geojson" >/dev/null
rm -f "$dir/places.sqlite"
ogr2ogr -f SQLite "$dir/places.sqlite" "$dir/places.geojson" -nln places
rm "$dir/places.geojson"
