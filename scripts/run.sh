#!/usr/bin/env bash
# Builds what is missing and starts Terravex on the sample maps in data/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<MSG
Terravex is a desktop program and there is no display here (DISPLAY is not set).
Run it under a virtual X server instead:
  xvfb-run -a -s "-screen 0 1280x1024x24" scripts/run.sh
MSG
  exit 1
fi
cd "$root/data"
exec "$root/build/release/terravex" "$@"
