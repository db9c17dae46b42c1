#!/usr/bin/env bash
# Whole-process time of `tvx render` beside gdal_rasterize on the same lines and picture size,
# in one paired run so that the ratio holds on a busy machine.
#
# The map: the U.S. state lines of data/sources/states-10m.json (every state, as tvx import
# --boundaries makes them), 1650 x 1341 world units, drawn by tvx render at zoom 1 into a
# 1660 x 1351 PNG (a map is drawn 10 pixels wider and higher than its size). gdal_rasterize burns
# the same lines (the road file exported by tvx export, in longitude / latitude) into a GeoTIFF
# of the same size, its cheapest output (its PNG driver cannot be written directly).
#
# Set-up: needs hyperfine (Debian: apt-get install hyperfine) and gdal-bin.
# Usage: bench/render_vs_gdal.sh [path/to/tvx] [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tvx=${1:-}
runs=${2:-60}
if [[ -z "$tvx" ]]; then
  "$root/scripts/build.sh" release >/dev/null
  tvx="$root/build/release/tools/tvx"
fi
tvx=$(cd "$(dirname "$tvx")" && pwd)/$(basename "$tvx")
for tool in hyperfine gdal_rasterize; do
  command -v "$tool" >/dev/null || { echo "render_vs_gdal: needs $tool (apt-get install ${tool/gdal_rasterize/gdal-bin})" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$tvx" import us --proj "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=37.5 +lon_0=-96 +datum=WGS84 +units=m" \
  --unit "5 km" --unit-metres 5000 --width 1650 --height 1341 \
  --roads "$root/data/sources/states-10m.json" --layer states --boundaries --label name >/dev/null 2>&1
"$tvx" export us 0 --out lines.geojson >/dev/null
read -r width height < <("$tvx" render us --out us.png | sed -E 's/.*: ([0-9]+) x ([0-9]+) pixels.*/\1 \2/')
echo "tvx render: $("$tvx" dump us0.fil | wc -l) road records, ${width} x ${height} PNG"

hyperfine -N --warmup 5 --runs "$runs" --export-csv times.csv \
  -n "tvx render" "$tvx render us --out us.png" \
  -n "gdal_rasterize" "gdal_rasterize -q -burn 0 -init 255 -ts $width $height -ot Byte lines.geojson lines.tif" \
  >/dev/null
awk -F, 'NR > 1 { mean[NR - 1] = $2 * 1000; median[NR - 1] = $4 * 1000; name[NR - 1] = $1 }
  END {
    for (i = 1; i <= 2; ++i) printf "%-15s mean %6.1f ms  median %6.1f ms\n", name[i], mean[i], median[i]
    printf "ratio tvx render / gdal_rasterize: %.2f (means), %.2f (medians)\n", mean[1] / mean[2], median[1] / median[2]
  }' times.csv
