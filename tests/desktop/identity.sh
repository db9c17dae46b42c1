#!/usr/bin/env bash
# The main window as a dock or task switcher sees it: WM_CLASS "terravex", the desktop entry's
# StartupWMClass naming that class, and _NET_WM_ICON holding Terravex's icon in every drawn
# size, pixel for pixel the pictures that packaging/icongen drew. Run under xvfb-run.
#   identity.sh PROGRAM DATA ICONS DESKTOP_ENTRY OUT
set -u
program=$1
data=$2
icons=$3
entry=$4
out=$5
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/../e2e/wait.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
printf '[Terravex]\n' > "$work/win.ini"
cp "$data"/title.bmp "$data"/guide.ini "$data"/usc* "$work/"

(cd "$work" && exec env TERRAVEX_WININI="$work/win.ini" "$program") &
pid=$!
window=$(wait_window '^Terravex United States$' 30) || fail "the main window did not appear"
xprop -id "$window" WM_CLASS | tee "$work/class.txt"
[ "$(cat "$work/class.txt")" = 'WM_CLASS(STRING) = "terravex", "terravex"' ] ||
  fail "WM_CLASS is not \"terravex\", \"terravex\""
startup=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ "$startup" = terravex ] || fail "the desktop entry's StartupWMClass is '$startup'"

# The icon property: for each picture its width, its height, then its pixels as ARGB numbers.
xprop -len 10000000 -id "$window" -notype 32c _NET_WM_ICON |
  sed 's/^_NET_WM_ICON = //; s/, /\n/g' > "$work/icon.txt"
[ "$(wc -l < "$work/icon.txt")" -gt 2 ] || fail "the window has no _NET_WM_ICON"
awk 'BEGIN { at = 1 } { value[NR] = $1 } END {
       while (at < NR) { w = value[at]; h = value[at + 1]; printf "%dx%d\n", w, h; at += 2 + w * h }
     }' "$work/icon.txt" > "$work/sizes.txt"
echo "_NET_WM_ICON sizes: $(tr '\n' ' ' < "$work/sizes.txt")"
for size in 16 22 24 32 48 64 128 256; do
  grep -qx "${size}x${size}" "$work/sizes.txt" || fail "no ${size} pixel icon in _NET_WM_ICON"
  # The picture of that size as ARGB numbers, beside the window's.
  convert "$icons/terravex-$size.png" -depth 8 rgba:- | od -An -v -tu1 |
    awk '{ for (i = 1; i <= NF; i++) byte[n++] = $i }
         END { for (i = 0; i < n; i += 4)
                 printf "%.0f\n", byte[i + 3] * 16777216 + byte[i] * 65536 + byte[i + 1] * 256 + byte[i + 2] }' \
    > "$work/drawn.txt"
  awk -v size="$size" 'BEGIN { at = 1 } { value[NR] = $1 } END {
         while (at < NR) {
           w = value[at]; h = value[at + 1]
           if (w == size && h == size) { for (i = 0; i < w * h; i++) print value[at + 2 + i]; exit }
           at += 2 + w * h
         }
       }' "$work/icon.txt" > "$work/shown.txt"
  # The same alpha everywhere; the colours of a partly transparent pixel may differ by the
  # rounding of the toolkit's premultiplied pictures (at most 255 / alpha + 1).
  [ "$(wc -l < "$work/shown.txt")" -eq "$(wc -l < "$work/drawn.txt")" ] ||
    fail "the ${size} pixel icon has another number of pixels"
  paste "$work/drawn.txt" "$work/shown.txt" | awk '
    function channel(v, c) { return int(v / 2 ^ (8 * c)) % 256 }
    { a = channel($1, 3)
      if (a != channel($2, 3)) { bad++; next }
      if (a == 0) next
      for (c = 0; c < 3; c++) {
        d = channel($1, c) - channel($2, c)
        if (d < 0) d = -d
        if (d > 255 / a + 1) { bad++; next }
      } }
    END { exit bad > 0 }' || fail "the ${size} pixel icon is not icongen's picture"
done
import -window root "$out/desktop-identity.png" 2>/dev/null || true
echo "desktop identity: passed"
