#!/usr/bin/env bash
# Checks that the includes of the product run one way: a folder includes only itself and the
# folders below it, in the order
#   platform -> mapdata -> resources -> mapview -> {databases, toolwindows, catalogue, printing} -> shell
# where the four feature folders do not include each other; tools/ includes only platform/ and
# mapdata/, notes/ only itself; and no product code outside platform/ includes a Qt header.
# Inside tools/ the commands' folders (tools/check/, tools/gis/import/, ...) do not include each
# other, and only tools/gis/ includes tools/gis/.
# Prints every include that breaks a rule and fails when there is one.
#   scripts/check-includes.sh [ROOT]   ROOT: the source tree (default: this script's project)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

folders=(platform mapdata resources mapview databases toolwindows catalogue printing shell tools notes)

# The place of each folder in the order; the feature folders share theirs.
declare -A rank=([platform]=0 [mapdata]=1 [resources]=2 [mapview]=3 [databases]=4
  [toolwindows]=4 [catalogue]=4 [printing]=4 [shell]=5)

# True when code of folder $1 may include a header of folder $2.
may_include() {
  local from=$1 to=$2
  [ "$from" = "$to" ] && return 0
  case $from in
    tools) [ "$to" = platform ] || [ "$to" = mapdata ]; return ;;
    notes) return 1 ;;
  esac
  [ -n "${rank[$to]:-}" ] && [ "${rank[$to]}" -lt "${rank[$from]}" ]
}

# The command folder of a file of tools/ (check, render, gis/import, ...); empty for what the
# commands share (tools/common/, tools/gis/common/, tools/titlegen/, the files of tools/ itself).
tool_command() {
  local rest
  case $1 in
    tools/common/* | tools/gis/common/* | tools/titlegen/*) ;;
    tools/gis/*/*) rest=${1#tools/gis/}; echo "gis/${rest%%/*}" ;;
    tools/*/*) rest=${1#tools/}; [ "${rest%%/*}" = gis ] || echo "${rest%%/*}" ;;
  esac
}

# The reason why file $1 of tools/ may not include header $2 of tools/; empty when it may.
tools_mistake() {
  local command included
  command=$(tool_command "$1")
  included=$(tool_command "$2")
  if [ -n "$included" ] && [ "$included" != "$command" ]; then
    echo "the folder of another command"
  elif [[ $2 == tools/gis/* && $1 != tools/gis/* ]]; then
    echo "the GIS code, outside tools/gis/"
  fi
}

present=()
for folder in "${folders[@]}"; do
  [ -d "$folder" ] && present+=("$folder")
done

failures=0
include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  folder=${file%%/*}
  if [[ $text =~ $include_line ]]; then
    included=${BASH_REMATCH[1]}
    # A header beside the file (no folder in its name) is the folder's own.
    [[ $included == */* ]] || continue
    if ! may_include "$folder" "${included%%/*}"; then
      echo "$file:$line: $folder/ includes \"$included\", which is not below it"
      failures=$((failures + 1))
    elif [ "$folder" = tools ] && [[ $included == tools/* ]]; then
      mistake=$(tools_mistake "$file" "$included")
      if [ -n "$mistake" ]; then
        echo "$file:$line: $file includes \"$included\", $mistake"
        failures=$((failures + 1))
      fi
    fi
  elif [ "$folder" != platform ]; then
    echo "$file:$line: Qt is included outside platform/: $text"
    failures=$((failures + 1))
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*("|<Q)' "${present[@]}" | sort)

if [ "$failures" -gt 0 ]; then
  echo "check-includes: $failures include(s) against the one-way order" >&2
  exit 1
fi
echo "check-includes: every include runs one way"
