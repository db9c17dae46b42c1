#!/usr/bin/env bash
# Runs a command on an X server of its own, so that whole-program runs go side by side: Xvfb
# chooses a free display itself and names it once it takes clients (-displayfd), so two runs
# never race for one display number. The screen is 1280 x 1024 unless TERRAVEX_SCREEN names
# another size (WIDTHxHEIGHT). The server never resets when its last client goes (-noreset): a
# program started just then, as after the previous one quit, would find no server to talk to.
#   xserver.sh COMMAND [ARGUMENT...]
set -u
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${TERRAVEX_SCREEN:-1280x1024}x24" -nolisten tcp -noreset 3> "$dir/display" 2> "$dir/log" &
server=$!
trap 'kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; rm -rf "$dir"' EXIT
. "$(dirname "$0")/wait.sh"
display_named() { [ -s "$dir/display" ] || ! kill -0 "$server" 2> /dev/null; }
wait_until 30 display_named
display=$(tr -d '\n' < "$dir/display")
[ -n "$display" ] || { echo "FAIL: Xvfb did not start: $(cat "$dir/log")"; exit 1; }
DISPLAY=":$display" "$@"
status=$?
# A run that failed because its server went away says so, with what the server said.
if [ "$status" -ne 0 ] && ! kill -0 "$server" 2> /dev/null; then
  echo "the X server :$display ended during the run: $(cat "$dir/log")"
fi
exit "$status"
