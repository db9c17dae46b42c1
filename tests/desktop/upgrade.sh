#!/usr/bin/env bash
# An upgrade of an installed Terravex: the build tree installed into a scratch prefix, started
# once from an empty home (the per-user copy of the samples is made), then the installed guide,
# a picture and a map replaced by newer ones while the user has edited a map of the copy. The
# next start shows the newer guide (its window takes the guide's title) and keeps the user's
# map as the user left it. Run under xvfb-run.
#   upgrade.sh BUILD_TREE OUT
set -u
build=$1
out=$2
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/../e2e/wait.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
prefix="$work/prefix"
home="$work/home"
copy="$home/.local/share/terravex"
mkdir -p "$home"
export TERRAVEX_WININI="$home/win.ini"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
start() { (cd "$home" && exec env -u XDG_DATA_HOME HOME="$home" "$prefix/bin/terravex") & pid=$!; }
stop() { kill "$pid"; wait "$pid" 2>/dev/null; pid=""; }

# The first start makes the copy and says so in a message box.
start
box=$(wait_window '^Terravex$' 30) || fail "no message box about the copy appeared"
for ((try = 0; try < 10; try++)); do
  sleep 0.5
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key Return
  wait_window '^Terravex United States$' 2 > /dev/null && break
done
wait_window '^Terravex United States$' 30 > /dev/null || fail "the sample map did not open"
stop
[ -f "$copy/usc.ini" ] || fail "no per-user copy in $copy"
[ -e "$copy/guide.hlp" ] && fail "the guide was copied into $copy"
[ -e "$copy/help" ] && fail "the guide's pictures were copied into $copy"

# The user edits a map of the copy; a copy made by an older version would hold its own guide.
printf '\n; edited by the user\n' >> "$copy/oak.ini"
cp "$copy/oak.ini" "$work/oak.ini.users"
sed 's|<title>Terravex Help</title>|<title>Terravex Help, older</title>|' \
  "$prefix/share/terravex/guide.hlp" > "$copy/guide.hlp"
# The upgrade: a newer guide, picture and map in the installed folder.
sed -i 's|<title>Terravex Help</title>|<title>Terravex Help, newer</title>|' \
  "$prefix/share/terravex/guide.hlp"
grep -q 'Terravex Help, newer' "$prefix/share/terravex/guide.hlp" || fail "the guide has no title to change"
printf '\n; upgraded\n' >> "$prefix/share/terravex/oak.ini"

start
main=$(wait_window '^Terravex United States$' 30) || fail "the second start did not open the map"
xdotool search --onlyvisible --name '^Terravex$' > /dev/null 2>&1 && fail "a message box on the second start"
help=""
for ((try = 0; try < 5; try++)); do
  sleep 0.5
  xdotool windowfocus --sync "$main" 2>/dev/null
  xdotool key alt+h
  sleep 0.3
  xdotool key Return
  help=$(wait_window '^Terravex Help' 3) && break
done
[ -n "$help" ] || fail "Help did not open the help window"
title=$(xdotool getwindowname "$help")
echo "the help window after the upgrade: $title"
[ "$title" = "Terravex Help, newer" ] || fail "the help shows '$title', not the upgrade's guide"
import -window root "$out/desktop-upgrade.png" 2>/dev/null || true
stop
cmp -s "$copy/oak.ini" "$work/oak.ini.users" || fail "the user's map oak.ini was overwritten"
echo "desktop upgrade: passed"
