#!/usr/bin/env bash
# A normal start and exit on the sample maps prints nothing on standard error, also without
# XDG_RUNTIME_DIR (a terminal without a login session).
set -u
. "$(dirname "$0")/lib.sh"
printf '[Terravex]\n' > "$work/win.ini"
cp "$data"/title.bmp "$data"/guide.ini "$data"/guide.hlp "$data"/usc* "$work/"

for runtime in unset set; do
  if [ "$runtime" = unset ]; then
    (cd "$work" && exec env -u XDG_RUNTIME_DIR TERRAVEX_QUIT_AFTER_FIRST_PAINT=1 "$program") \
      2> "$work/stderr" &
  else
    mkdir -p -m 700 "$work/runtime"
    (cd "$work" && exec env XDG_RUNTIME_DIR="$work/runtime" TERRAVEX_QUIT_AFTER_FIRST_PAINT=1 \
      "$program") 2> "$work/stderr" &
  fi
  pid=$!
  wait_exit "$pid" 30 || fail "the program did not end after its first paint"
  wait "$pid"
  status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "exit status $status (XDG_RUNTIME_DIR $runtime)"
  [ -s "$work/stderr" ] && fail "standard error was not empty (XDG_RUNTIME_DIR $runtime): $(cat "$work/stderr")"
done
echo "e2e quiet: 2 passed, 0 failed"
