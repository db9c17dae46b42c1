#!/usr/bin/env bash
# Drags the mini view's rectangle with real X input on the sample map usc: the rectangle
# follows the pointer and the main window shows another part of the map once it is let go.
set -u
. "$(dirname "$0")/lib.sh"
printf '[Terravex]\n' > "$work/win.ini"
cp "$data"/title.bmp "$data"/guide.ini "$data"/usc* "$work/"

# The top-left pixel of the rectangle: white thumbnail inverted by red is pure cyan, a colour
# that the map has not. The search starts below the ribbon, whose pictures have it.
rectangle() {
  import -window root "$work/screen.png" 2>/dev/null || fail "no screenshot"
  local at
  at=$(convert "$work/screen.png" -crop 400x500+0+90 +repage txt:- 2>/dev/null |
       grep -m 1 -i '#00FFFF' | cut -d: -f1)
  [ -n "$at" ] && echo "${at%,*},$((${at#*,} + 90))"
}
# A checksum of a part of the main window well away from the mini view.
map_part() {
  convert "$work/screen.png" -crop 300x200+500+350 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

(cd "$work" && exec "$program") &
pid=$!
main=$(wait_window '^Terravex United States$' 30) || fail "the main window did not appear"
wait_painted "$main" 20 || fail "the main window shows no picture"
shown() { start=$(rectangle) && [ -n "$start" ]; }
wait_until 10 shown || fail "no rectangle in the mini view"
before=$(map_part)
x=${start%,*}
y=${start#*,}

# The rectangle has left its place; then it stands still: two screenshots in a row show it at
# the same place. Both leave that place in $at.
left_start() { at=$(rectangle) && [ -n "$at" ] && [ "$at" != "$start" ]; }
stands() {
  local previous=$at
  at=$(rectangle)
  [ -n "$at" ] && [ "$at" = "$previous" ]
}
xdotool mousemove $((x + 20)) $((y + 20)) mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove $((x + 20 + 5 * step)) $((y + 20 + 3 * step))
done
wait_until 10 left_start || fail "the rectangle did not follow the pointer"
wait_until 10 stands || fail "the rectangle did not stop with the pointer"
during=$at
[ "$(map_part)" = "$before" ] || fail "the main window repainted during the drag"
xdotool mouseup 1
map_moved() { rectangle > /dev/null; [ "$(map_part)" != "$before" ]; }
wait_until 10 map_moved || fail "the main window did not show the new place"
after=$(rectangle)
[ "$during" = "$after" ] || fail "the rectangle moved on release: $during then $after"
ax=${after%,*}
ay=${after#*,}
[ $((ax - x)) -ge 15 ] && [ $((ax - x)) -le 25 ] || fail "rectangle went from $start to $after"
[ $((ay - y)) -ge 8 ] && [ $((ay - y)) -le 16 ] || fail "rectangle went from $start to $after"
[ "$(map_part)" != "$before" ] || fail "the main window did not show the new place"
import -window root "$out/e2e-miniview.png" 2>/dev/null || true
kill -0 "$pid" 2>/dev/null || fail "the program ended early"
echo "e2e miniview: passed"
