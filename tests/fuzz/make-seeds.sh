#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets from the sample maps in data/: whole small files,
# the first bytes of larger ones, and small pictures cut from the title picture; then the
# seeds of make-branch-seeds.py, made to take each reader through its branches. Kept small
# (a few kilobytes a target); run again only when the formats change.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
data="$root/data"
out="$root/tests/fuzz/corpus"
rm -rf "$out"
mkdir -p "$out"/{records,roads,bitmap,settings,guide,overlay,address,check,render}

cp "$data/oak1.fil" "$data/oak2.fil" "$data/usc3.fil" "$out/records/"
head -c 2000 "$data/usc1.fil" >"$out/records/usc1-head.fil"
head -c 1500 "$data/usc0.fil" >"$out/records/usc0-head.fil"

cp "$data/oak0.fil" "$data/usc2.fil" "$out/roads/"
head -c 3000 "$data/usc0.fil" >"$out/roads/usc0-head.fil"

for depth in 1 4 8; do
  convert "$data/title.bmp" -resize 16x12\! -colors $((1 << depth)) -type Palette \
    -define bmp:format=bmp3 "BMP3:$out/bitmap/title-$depth.bmp"
done
convert "$data/title.bmp" -resize 16x12\! -type TrueColor "BMP3:$out/bitmap/title-24.bmp"
convert "$data/title.bmp" -resize 16x12\! -colors 256 -type Palette -compress RLE \
  "BMP3:$out/bitmap/title-rle8.bmp"
convert "$data/title.bmp" -resize 8x6\! -colors 16 -type Palette "BMP2:$out/bitmap/title-os2.bmp"

cp "$data/usc.ini" "$data/oak.ini" "$data/usp.ini" "$out/settings/"
sed 's/$/\r/' "$data/oak.ini" >"$out/settings/oak-crlf.ini"
printf '[Terravex]\ncode=oak\r' >"$out/settings/win-lone-cr.ini"

cp "$data/guide.ini" "$out/guide/"

# Overlay entries: x, y (16 bits each), record offset (32), database (16), tag; little-endian.
printf '\x0a\x00\x10\x00\x00\x00\x00\x00\x01\x00M\x14\x00\x20\x00\x00\x00\x00\x00\x01\x00L' \
  >"$out/overlay/two-entries.oak"
printf '\x0a\x00\x10\x00\x00\x00\x00\x00\x01\x00M\x05' >"$out/overlay/short-tail.oak"

cp "$data/oak.idx" "$out/address/"
# Whole maps for tvx check, dump and render: the parts of a map folder cut by "=====" lines.
map() {  # setup road [record files...]
  local first=1
  for part in "$@"; do
    [ $first -eq 1 ] || printf '\n=====\n'
    first=0
    cat "$part"
  done
}
map "$data/oak.ini" "$data/oak0.fil" "$data/oak1.fil" "$data/oak2.fil" >"$out/check/oak.map"
head -c 1200 "$data/usc0.fil" >"$out/check/usc0.part"
head -c 1500 "$data/usc1.fil" >"$out/check/usc1.part"
map "$data/usc.ini" "$out/check/usc0.part" "$out/check/usc1.part" >"$out/check/usc.map"
rm "$out/check/"*.part
cp "$out/check/"*.map "$out/render/"
map "$data/oak.ini" "$data/oak0.fil" "$data/oak1.fil" "$data/oak2.fil" \
  "$out/overlay/two-entries.oak" >"$out/render/oak-overlay.map"
printf '[setup]\nname=Painted\nbitmap=1\nwidth=16\nheight=12\nZoom=1\n' >"$out/render/painted.ini"
printf '' >"$out/render/empty"
map "$out/render/painted.ini" "$out/render/empty" "$out/render/empty" "$out/render/empty" \
  "$out/render/empty" "$out/bitmap/title-8.bmp" >"$out/render/painted.map"
rm "$out/render/painted.ini" "$out/render/empty"

# The small seeds that take each reader through its branches.
python3 "$root/tests/fuzz/make-branch-seeds.py"

du -sh "$out"
