#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and checks what an installed Terravex brings:
# the three programs, the samples and the guide, the icons of every size, a desktop entry and
# metainfo that their validators accept, the manual pages. Then starts the installed program
# from an empty home folder: it makes the per-user copy of the samples, says so in one message
# box, and opens the sample map; the next start opens the copy without a word.
#   installed.sh BUILD_TREE OUT
set -u
build=$1
out=$2
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/wait.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
for file in bin/terravex bin/tvx bin/insnotes libexec/terravex/tvx-gis libexec/terravex/tvx-render \
    share/terravex/guide.ini share/terravex/guide.hlp share/terravex/title.bmp \
    share/terravex/usc.ini share/terravex/usc0.fil \
    share/applications/org.terravex.Terravex.desktop \
    share/metainfo/org.terravex.Terravex.metainfo.xml \
    share/icons/hicolor/scalable/apps/terravex.svg \
    share/man/man1/terravex.1.gz share/man/man1/tvx.1.gz share/man/man1/insnotes.1.gz \
    share/doc/terravex/copyright share/doc/terravex/changelog.gz; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
for helper in tvx-gis tvx-render; do
  [ -e "$prefix/bin/$helper" ] && fail "the internal helper $helper is installed in bin"
done
# The installed tvx finds its helpers in libexec: import and render run there and answer their
# help.
"$prefix/bin/tvx" import --help > "$work/import.txt" 2> "$work/import.err" ||
  fail "the installed tvx import --help failed: $(cat "$work/import.err")"
grep -q -- '--roads' "$work/import.txt" || fail "tvx import --help printed no help: $(cat "$work/import.txt")"
"$prefix/bin/tvx" render --help > "$work/render.txt" 2> "$work/render.err" ||
  fail "the installed tvx render --help failed: $(cat "$work/render.err")"
grep -q -- '--zoom' "$work/render.txt" || fail "tvx render --help printed no help: $(cat "$work/render.txt")"
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/terravex.png"
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] ||
    fail "the ${size} pixel icon is missing or of another size"
done
[ -e "$prefix/share/terravex/sources" ] && fail "the map sources are installed"

desktop-file-validate "$prefix/share/applications/org.terravex.Terravex.desktop" ||
  fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/org.terravex.Terravex.metainfo.xml" \
  > "$work/appstream.log" 2>&1 || fail "appstreamcli refused the metainfo: $(cat "$work/appstream.log")"
for page in terravex tvx insnotes; do
  MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1.gz" 2> "$work/man.err" | grep -q "^NAME" ||
    fail "man $page shows no page"
  [ -s "$work/man.err" ] && fail "man $page warns: $(cat "$work/man.err")"
done

# The first start from an empty home folder, without XDG_DATA_HOME.
home="$work/home"
mkdir -p "$home"
export TERRAVEX_WININI="$home/win.ini"
(cd "$home" && exec env -u XDG_DATA_HOME HOME="$home" "$prefix/bin/terravex") 2> "$work/stderr" &
pid=$!
box=$(wait_window '^Terravex$' 30) || fail "no message box about the copy appeared"
copy="$home/.local/share/terravex"
[ -f "$copy/guide.ini" ] && [ -f "$copy/usc0.fil" ] || fail "no per-user copy in $copy"
for ((try = 0; try < 10; try++)); do
  wait_painted "$box" 5
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key Return
  wait_window '^Terravex United States$' 2 > /dev/null && break
done
main=$(wait_window '^Terravex United States$' 30) || fail "the sample map did not open"
wait_painted "$main" 20 || fail "the sample map shows no picture"
import -window root "$out/e2e-installed.png" 2>/dev/null || true
kill "$pid"; wait "$pid" 2>/dev/null; pid=""
grep -v '^$' "$work/stderr" && fail "standard error was not empty"

# The next start opens the copy as the user left it, without a message box.
printf 'West Oakland:oak' > "$copy/guide.ini"
(cd "$home" && exec env -u XDG_DATA_HOME HOME="$home" "$prefix/bin/terravex") &
pid=$!
wait_window '^Terravex United States$' 30 > /dev/null || fail "the second start did not open the map"
xdotool search --onlyvisible --name '^Terravex$' > /dev/null 2>&1 && fail "a message box on the second start"
[ "$(cat "$copy/guide.ini")" = "West Oakland:oak" ] || fail "the user's catalogue was overwritten"
kill "$pid"; wait "$pid" 2>/dev/null; pid=""
echo "e2e installed: passed"
