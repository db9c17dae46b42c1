#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets from the sample maps in data/: whole small files,
# the first bytes of larger ones, and small pictures cut from the title picture. Kept small
# (a few kilobytes a target); run again only when the formats change.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
data="$root/data"
out="$root/tests/fuzz/corpus"
rm -rf "$out"
mkdir -p "$out"/{records,roads,bitmap,settings,guide,overlay,address}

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
du -sh "$out"
