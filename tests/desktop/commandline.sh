#!/usr/bin/env bash
# The real terravex on a command line without a display (DISPLAY, WAYLAND_DISPLAY and
# QT_QPA_PLATFORM unset): --help and --version print and end with 0, an unknown option is a
# usage error (2), a start says in one sentence that there is no display (1), as does a start on
# a display that does not answer; none of them reaches the toolkit's abort.
#   commandline.sh PROGRAM DATA VERSION
set -u
program=$1
data=$2
version=$3
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
bare() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

# words # status # first line of stdout # first line of stderr
while IFS='#' read -r words status out err; do
  # shellcheck disable=SC2086
  bare "$program" $words > out.txt 2> err.txt < /dev/null
  got=$?
  [ "$got" -eq "$status" ] || fail "terravex $words: status $got, not $status: $(cat err.txt)"
  [ "$(head -n 1 out.txt)" = "$out" ] || fail "terravex $words printed: $(head -n 3 out.txt)"
  [ "$(head -n 1 err.txt)" = "$err" ] || fail "terravex $words said: $(cat err.txt)"
  echo "terravex $words: status $got"
done <<CASES
--help#0#usage: terravex [--help | --version]#
-h#0#usage: terravex [--help | --version]#
--version#0#terravex $version#
--verbose#2##terravex: unknown option '--verbose'
usc.ini#2##terravex: takes no file or other argument ('usc.ini'): the maps are those of the working directory
#1##terravex: there is no display to open its window on (neither DISPLAY nor WAYLAND_DISPLAY is set); start it in a desktop session.
CASES
bare "$program" --help | grep -q -- '--version  print the version and exit' || fail "the help lists no --version"
[ "$(bare "$program" 2>&1 | wc -l)" -eq 1 ] || fail "more than one line without a display"

# A display that does not answer: one sentence, status 1, not Qt's page and abort (134).
for display in "DISPLAY=:4093" "WAYLAND_DISPLAY=no-such-compositor"; do
  bare env "$display" XDG_RUNTIME_DIR="$work" "$program" > out.txt 2> err.txt < /dev/null
  got=$?
  [ "$got" -eq 1 ] || fail "$display: status $got: $(cat err.txt)"
  [ "$(wc -l < err.txt)" -eq 1 ] || fail "$display: not one line: $(cat err.txt)"
  grep -q '^terravex: cannot open a window, the window system could not be reached (' err.txt ||
    fail "$display: $(cat err.txt)"
  echo "$display: $(cat err.txt)"
done

# Help that cannot be written is a failure.
bare "$program" --help > /dev/full 2> err.txt && fail "--help into a full disk ended with 0"
grep -q 'cannot write to standard output' err.txt || fail "--help into a full disk: $(cat err.txt)"

# A window system chosen outright needs no display: the program starts and ends by itself.
cp "$data"/title.bmp "$data"/guide.ini "$data"/usc* "$work/"
printf '[Terravex]\n' > win.ini
bare env QT_QPA_PLATFORM=offscreen TERRAVEX_WININI="$work/win.ini" \
  TERRAVEX_QUIT_AFTER_FIRST_PAINT=1 timeout 60 "$program" > out.txt 2> err.txt < /dev/null
got=$?
[ "$got" -eq 0 ] || fail "offscreen start: status $got: $(cat err.txt)"
echo "desktop commandline: passed"
