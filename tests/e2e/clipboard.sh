#!/usr/bin/env bash
# Paste to Clipboard by real X input on a copy of the sample map usc, with another program's
# text on the clipboard: a click that does not move copies nothing, the clipboard keeps the
# text and the ribbon says otherwise than after a copy; then a dragged area is posted as a
# picture of its size.
set -u
. "$(dirname "$0")/lib.sh"
printf '[Terravex]\nShowCoords=0\nMiniWnd=0\n' > "$work/win.ini"
cp "$data"/title.bmp "$data"/guide.ini "$data"/usc* "$work/"
command -v xclip > /dev/null || fail "xclip is missing (scripts/setup.sh)"

(cd "$work" && exec "$program") &
pid=$!
win=$(wait_window '^Terravex United States$' 30) || fail "the main window did not appear"
wait_painted "$win" 20 || fail "the main window shows no picture"
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y ww=$WIDTH

menu() {
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool key "$1"
  wait_menu "$pid" 10 || fail "$1 opened no menu"
  xdotool key "$2"
  wait_no_menu "$pid" 10 || fail "$1, $2 left the menu open"
}
# The menu bar and the ribbon's status lines along the window's top.
ribbon() { import -window "$win" -crop "${ww}x70+0+0" +repage "$1" 2> /dev/null; }
targets() { xclip -o -selection clipboard -t TARGETS 2> /dev/null; }
has_picture() { targets | grep -q '^image/'; }
holds_text() { [ "$(xclip -o -selection clipboard 2> /dev/null)" = "text of another program" ]; }

# xclip keeps the clipboard until another program takes it.
printf 'text of another program' | xclip -selection clipboard
wait_until 10 holds_text || fail "xclip put no text on the clipboard"

menu alt+f p
settled_picture "$work/armed.png" ribbon 10 || fail "the ribbon did not settle"
xdotool mousemove $((wx + 300)) $((wy + 200)) mousedown 1
xdotool mouseup 1
changed_picture "$work/armed.png" "$out/e2e-clipboard-empty.png" ribbon 10 ||
  fail "the ribbon said nothing of the click"
holds_text || fail "the clipboard lost its text: $(targets | tr '\n' ' ')"
has_picture && fail "a click that did not move put a picture on the clipboard"

menu alt+f p
xdotool mousemove $((wx + 300)) $((wy + 200)) mousedown 1
xdotool mousemove $((wx + 340)) $((wy + 230))
xdotool mousemove $((wx + 400)) $((wy + 260)) mouseup 1
wait_until 10 has_picture || fail "the dragged area is not on the clipboard"
xclip -o -selection clipboard -t image/png > "$out/e2e-clipboard-area.png" 2> /dev/null
[ "$(identify -format '%wx%h' "$out/e2e-clipboard-area.png" 2> /dev/null)" = 100x60 ] ||
  fail "the picture posted is not the 100 x 60 pixels dragged"
settled_picture "$out/e2e-clipboard-posted.png" ribbon 10 || fail "the ribbon did not settle"
same_picture "$out/e2e-clipboard-empty.png" "$out/e2e-clipboard-posted.png" &&
  fail "the ribbon said the same after nothing was copied as after a copy"
kill -0 "$pid" 2> /dev/null || fail "the program ended early"
echo "e2e clipboard: passed"
