#!/usr/bin/env bash
# Builds yoz.exe when needed and runs it under Wine, optionally on FILE.
#   ./run.sh [FILE]
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/install-deps.sh"

if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no display (DISPLAY is not set). Yoz is a windowed program;" >&2
  echo "run it from a desktop session, or start a virtual one, e.g.:" >&2
  echo "  Xvfb :1 & DISPLAY=:1 ./run.sh [FILE]" >&2
  exit 1
fi

# The file is named before the folder changes; Wine takes it as Z:\...
args=()
if [ $# -gt 0 ]; then
  file=$(realpath -m -- "$1")
  args=("$(winepath -w "$file" 2>/dev/null || echo "Z:${file//\//\\}")")
fi

(cd "$root" && cmake --preset windows >/dev/null && cmake --build --preset windows -j 2 --target yoz >/dev/null)

export WINEPREFIX=${WINEPREFIX:-$root/build/windows/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "run.sh: making the Wine prefix $WINEPREFIX (once)"
  wineboot -i >/dev/null 2>&1
fi
exec wine "$root/build/windows/yoz.exe" "${args[@]}"
