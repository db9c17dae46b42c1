#!/usr/bin/env bash
# A tvx import --overwrite killed at each of its renames in turn (strace kills it at the Nth),
# then Terravex started on the map by real X input: it opens the old map whole or the new map
# whole, never a mix (the new road file with the old setup file and databases), with no
# message, and may change it; the journal and the new files' private folder are gone.
set -u
. "$(dirname "$0")/lib.sh"
tvx="$(dirname "$program")/tools/tvx"
osm="$data/../tests/fixtures/osm/town-10.068-48.135.osm"
command -v strace > /dev/null || { echo "e2e killedimport: skipped (no strace)"; exit 0; }
printf '[Terravex]\ncode=kb\n' > "$work/win.ini"

# The old map and the new one: another name, the roads placed otherwise, a database of streets. import_into FOLDER old|new [COMMAND...] runs the import under COMMAND.
import_into() {
  local folder=$1 kind=$2
  shift 2
  local -a which=(--name Oldtown)
  [ "$kind" = new ] && which=(--name Kirchberg --margin 30
    --db 1 "$osm" --layer lines --where "name IS NOT NULL" --label name --title Streets)
  (cd "$folder" && "$@" "$tvx" import kb --unit "100 feet" --scale 100 \
    --proj "+proj=tmerc +lat_0=48.136 +lon_0=10.0695 +datum=WGS84" --roads "$osm" \
    --layer lines --where "highway IS NOT NULL AND name IS NOT NULL" --label name \
    "${which[@]}" --overwrite)
}
for kind in old new; do
  mkdir "$work/$kind"
  import_into "$work/$kind" "$kind" > "$work/import.txt" 2>&1 ||
    fail "tvx import of the $kind map: $(cat "$work/import.txt")"
done
[ -s "$work/new/kb1.fil" ] && [ ! -e "$work/old/kb1.fil" ] || fail "the maps are not as meant"
cmp -s "$work/old/kb0.fil" "$work/new/kb0.fil" && fail "the old and the new road files are the same"
# Which map the folder $1 holds: the old, the new, or a mix (naming the files of each).
which_map() {
  local f kind mixed="" seen=""
  for f in kb.ini kb0.fil kb1.fil; do
    kind=mixed
    if [ -e "$work/old/$f" ] && cmp -s "$1/$f" "$work/old/$f" ||
      { [ ! -e "$work/old/$f" ] && [ ! -e "$1/$f" ]; }; then
      kind=old
    fi
    cmp -s "$1/$f" "$work/new/$f" && kind=new
    mixed="$mixed $f:$kind"
    case "$seen" in "" | "$kind") seen=$kind ;; *) seen=mixed ;; esac
  done
  [ "$seen" = mixed ] && echo "a mix ($mixed )" || echo "the $seen map"
}

started_at() { awk '{print $22}' "/proc/$1/stat" 2> /dev/null; }
alive() {
  [ "$(started_at "$pid")" = "$started" ] &&
    [ "$(awk '{print $3}' "/proc/$pid/stat" 2> /dev/null)" != Z ]
}
gone() { ! alive; }
windows_named() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2> /dev/null); do
    xdotool getwindowname "$w" 2> /dev/null | grep -q -- "$1" && echo "$w"
  done
}

killed=0
for ((n = 1; n < 40; n++)); do
  maps="$work/maps$n"
  mkdir "$maps"
  cp "$work/old"/* "$maps/"
  import_into "$maps" new strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 \
    -e "inject=rename,renameat,renameat2:signal=KILL:when=$n" > "$work/import.txt" 2>&1
  status=$?
  [ "$status" = 0 ] && break
  [ "$status" = 137 ] || fail "tvx import killed at rename $n: status $status: $(cat "$work/import.txt")"
  killed=$((killed + 1))
  left=$(which_map "$maps")
  (cd "$maps" && exec "$program") &
  pid=$!
  started=$(started_at "$pid")
  main=""
  for ((i = 0; i < 600; i++)); do
    main=$(windows_named '^Terravex \(Oldtown\|Kirchberg\)$' | head -n 1)
    [ -n "$(windows_named '^Terravex\( Fatal Error\)\?$')" ] && {
      import -window root "$out/e2e-killedimport-$n.png" 2> /dev/null
      fail "a message after the import was killed at rename $n (left: $left)"
    }
    [ -n "$main" ] && break
    sleep 0.1
  done
  if [ -z "$main" ]; then
    import -window root "$out/e2e-killedimport-$n.png" 2> /dev/null
    fail "Terravex did not open the map after the import was killed at rename $n (left: $left;" \
      "windows: $(for w in $(xdotool search --onlyvisible --pid "$pid" 2> /dev/null); do
        xdotool getwindowname "$w"; done | tr '\n' ',') files: $(ls -A "$maps" | tr '\n' ' '))"
  fi
  name=$(xdotool getwindowname "$main")
  opened=$(which_map "$maps")
  echo "  killed at rename $n: the folder held $left, Terravex opened \"$name\" on $opened"
  case "$opened:$name" in
    "the old map:Terravex Oldtown" | "the new map:Terravex Kirchberg") ;;
    *) fail "after the import was killed at rename $n, Terravex shows \"$name\" on $opened" ;;
  esac
  [ -e "$maps/kb.tvx-commit" ] && fail "the journal is still there after Terravex opened the map"
  ls -A "$maps" | grep -q '^\.kb\.tvx-' && fail "the import's private folder is still there"
  sleep 1
  [ -z "$(windows_named '^Terravex\( Fatal Error\)\?$')" ] ||
    fail "a message after the import was killed at rename $n"
  xdotool windowactivate --sync "$main" 2> /dev/null
  xdotool windowfocus --sync "$main" 2> /dev/null
  xdotool key ctrl+q
  wait_until 20 gone || fail "Terravex did not end at Ctrl+Q"
  wait "$pid" 2> /dev/null
  pid=""
done
[ "$killed" -ge 3 ] || fail "the import was killed at $killed renames only"
echo "e2e killedimport: passed (killed at $killed renames, then one import that ran through)"
