# Shared by the whole-program runs: arguments, a scratch working directory with its own WIN.INI,
# and waiting for a window to appear. Source it after `set -u`.
program=$1
data=$2
out=$3
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
export TERRAVEX_WININI="$work/win.ini"

. "$(dirname "${BASH_SOURCE[0]}")/wait.sh"
