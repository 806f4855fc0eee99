#!/usr/bin/env bash
# Builds Yoz when needed and runs it, optionally on FILE:
#   ./run.sh [FILE]            the native Linux program build/linux/yoz
#   ./run.sh --windows [FILE]  yoz.exe under Wine
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
windows=0
if [ "${1:-}" = --windows ]; then
  windows=1
  shift
fi
"$root/tools/install-deps.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (DISPLAY is not set). Yoz is a windowed program;" >&2
  echo "run it from a desktop session, or start a virtual one, e.g.:" >&2
  echo "  Xvfb :1 & DISPLAY=:1 ./run.sh [FILE]" >&2
  exit 1
fi

if [ "$windows" -eq 0 ]; then
  mkdir -p "$root/build"
  log=$root/build/linux-build.log
  if ! (cd "$root" && cmake --preset linux && cmake --build --preset linux -j 2 --target yoz) >"$log" 2>&1; then
    echo "run.sh: the build failed:" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
  exec "$root/build/linux/yoz" "$@"
fi

# The project's own Wine prefix, set before any Wine tool runs so that
# nothing lands in ~/.wine.
export WINEPREFIX=${WINEPREFIX:-$root/build/windows/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
mkdir -p "$root/build/windows"

log=$root/build/windows/build.log
if [ ! -f "$root/build/windows/yoz.exe" ]; then
  echo "run.sh: building yoz.exe (the first time takes about a minute)"
fi
if ! (cd "$root" && cmake --preset windows && cmake --build --preset windows -j 2 --target yoz) >"$log" 2>&1; then
  echo "run.sh: the build failed:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "run.sh: making the Wine prefix $WINEPREFIX (once, about ten seconds)"
  wineboot -i >/dev/null 2>&1
fi

# The file is named as Wine sees it (Z:\...).
args=()
if [ $# -gt 0 ]; then
  file=$(realpath -m -- "$1")
  args=("$(winepath -w "$file" 2>/dev/null || echo "Z:${file//\//\\}")")
fi

# What Wine itself says (the file dialogs are chatty) goes to a log, not
# over the terminal.
echo "run.sh: starting Yoz; Wine's messages go to build/windows/wine.log"
exec wine "$root/build/windows/yoz.exe" "${args[@]}" 2>>"$root/build/windows/wine.log"
