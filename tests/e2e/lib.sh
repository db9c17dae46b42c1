# Shared by the whole-program runs: arguments, a scratch working directory with its own WIN.INI,
# and waiting for a window to appear. Source it after `set -u`.
program=$1
data=$2
out=$3
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
export TERRAVEX_WININI="$work/win.ini"

# Prints the id of the first shown window whose name matches; waits up to $2 seconds.
wait_window() {
  local i found
  for ((i = 0; i < $2 * 10; i++)); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$found" ] && echo "$found" && return 0
    sleep 0.1
  done
  return 1
}
