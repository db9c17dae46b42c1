#!/usr/bin/env bash
# scripts/check-includes.sh on small trees made here: it passes a tree whose includes run one
# way and names each include planted against the order.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

header() {  # file, then the lines it holds
  mkdir -p "$tree/$(dirname "$1")"
  local file=$1
  shift
  printf '%s\n' "$@" >"$tree/$file"
}

header platform/window.h '#include <QWidget>' '#include "platform/types.h"'
header mapdata/draw.h '#include "platform/dc.h"' '#include "mapdata/types.h"' '#include "local.h"'
header resources/ids.h '#include "mapdata/types.h"'
header mapview/view.h '#include "mapdata/draw.h"' '#include "resources/ids.h"'
header databases/query.cpp '#include "mapview/view.h"' '#include "resources/ids.h"'
header shell/main.cpp '#include "databases/query.h"' '#include "printing/print.h"'
header tools/render/render.cpp '#include "mapdata/draw.h"' '#include "platform/dc.h"' \
  '#include "tools/commands.h"' '#include "tools/common/recordin.h"' '#include "tools/render/png.h"'
header tools/gis/import/import.cpp '#include "tools/gis/common/source.h"' \
  '#include "tools/titlegen/title.h"' '#include "tools/common/recordout.h"'
header tools/common/recordin.cpp '#include "tools/common/recordout.h"' '#include "tools/commands.h"'
header notes/pager.cpp '#include "notes/screen.h"'
if ! out=$("$check" "$tree" 2>&1); then
  echo "a tree whose includes run one way was refused:"
  echo "$out"
  exit 1
fi

expect_refused() {  # file, its include, the words the report must hold
  header "$1" "#include $2"
  if out=$("$check" "$tree" 2>&1); then
    echo "$1 including $2 was let through"
    exit 1
  fi
  if ! grep -qF "$1:1: $3" <<<"$out"; then
    echo "$1 including $2: expected \"$1:1: $3\" in:"
    echo "$out"
    exit 1
  fi
  rm "$tree/$1"
}
expect_refused mapdata/up.h '"shell/mapsession.h"' 'mapdata/ includes "shell/mapsession.h"'
expect_refused mapdata/up2.h '"mapview/view.h"' 'mapdata/ includes "mapview/view.h"'
expect_refused mapview/up.cpp '"databases/query.h"' 'mapview/ includes "databases/query.h"'
expect_refused toolwindows/peer.cpp '"databases/query.h"' 'toolwindows/ includes "databases/query.h"'
expect_refused tools/up.cpp '"mapview/view.h"' 'tools/ includes "mapview/view.h"'
expect_refused tools/up2.cpp '"resources/ids.h"' 'tools/ includes "resources/ids.h"'
expect_refused tools/render/peer.cpp '"tools/check/recordcheck.h"' \
  'tools/render/peer.cpp includes "tools/check/recordcheck.h", the folder of another command'
expect_refused tools/gis/index/peer.cpp '"tools/gis/import/simplify.h"' \
  'tools/gis/index/peer.cpp includes "tools/gis/import/simplify.h", the folder of another command'
expect_refused tools/common/up.cpp '"tools/render/rendermap.h"' \
  'tools/common/up.cpp includes "tools/render/rendermap.h", the folder of another command'
expect_refused tools/dump/gis.cpp '"tools/gis/common/projection.h"' \
  'tools/dump/gis.cpp includes "tools/gis/common/projection.h", the GIS code, outside tools/gis/'
expect_refused platform/up.cpp '"mapdata/types.h"' 'platform/ includes "mapdata/types.h"'
expect_refused notes/out.cpp '"platform/types.h"' 'notes/ includes "platform/types.h"'
expect_refused databases/tests.cpp '"tests/support/harness.h"' 'databases/ includes "tests/support/harness.h"'
expect_refused mapview/qt.cpp '<QPainter>' 'Qt is included outside platform/'
echo "check-includes refused every planted include and passed the clean tree"
