#!/usr/bin/env bash
# Builds yoz.exe and the Windows-layer tests with the `windows` preset and
# runs them under Wine: first the GoogleTest program yoz_win32_tests.exe,
# then every end-to-end script tests/e2e/*.sh.
#
# The end-to-end contract (for whoever adds a script to tests/e2e/):
#   - Each tests/e2e/*.sh is run with bash from the project's root folder,
#     one after another, with at most 180 s each.
#   - Exported to it: YOZ_EXE (absolute path of the built yoz.exe),
#     WINEPREFIX (one prefix for the whole run, already booted),
#     WINEDEBUG=-all, DISPLAY (an X server; Xvfb without a window manager
#     when none was given) and WORK (a fresh empty folder for this script).
#   - Exit status 0 means passed, anything else failed; its output is
#     shown only when it fails.
#   - tests/e2e/lib.bash holds helpers (start the editor, wait for its
#     window, type, close it, take a screenshot); source it.
# Ends with the line "N passed, N failed" and a non-zero status on any
# failure.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$root/build/windows

echo "== building the windows preset"
cmake --preset windows >/dev/null || exit 1
cmake --build --preset windows -j 2 || exit 1

# Wine gives file names to the system in the locale's character set, and
# the tests' folder names hold non-ASCII letters.
case "$(locale charmap 2>/dev/null)" in
  UTF-8) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== making the Wine prefix"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi

xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
. tests/x_display.bash
start_display || exit 1

passed=0
failed=0

echo "== Windows-layer unit tests under Wine"
log=$build/yoz_win32_tests.log
(cd "$build" && timeout 600 wine ./yoz_win32_tests.exe) >"$log" 2>&1
status=$?
ok=$(grep -cE '^\[ +OK +\] ' "$log")
bad=$(grep -E '^\[  FAILED  \] [A-Za-z0-9_]+\.[A-Za-z0-9_]+ \(' "$log" | wc -l)
if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then bad=1; fi
[ "$bad" -ne 0 ] && tail -n 60 "$log"
echo "  unit tests: $ok passed, $bad failed"
passed=$((passed + ok))
failed=$((failed + bad))

echo "== layers by the symbols of the Windows objects"
nm=$(sed -n 's/^CMAKE_NM:FILEPATH=//p' "$build/CMakeCache.txt")
if python3 tests/layers/check_layers.py "$root" --objects "$build" --nm "${nm:-nm}"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi

echo "== end-to-end tests of yoz.exe"
export YOZ_EXE=$build/yoz.exe
for script in tests/e2e/*.sh; do
  [ -e "$script" ] || continue
  name=$(basename "$script" .sh)
  export WORK=$build/e2e/$name
  rm -rf "$WORK" && mkdir -p "$WORK"
  timeout 180 bash "$script" >"$build/e2e/$name.log" 2>&1
  result=$?
  # Nothing a script left running may stand in the next one's way.
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  if [ "$result" -eq 0 ]; then
    echo "  passed: $name"
    passed=$((passed + 1))
  else
    echo "  FAILED: $name"
    sed 's/^/    /' "$build/e2e/$name.log" | tail -n 60
    failed=$((failed + 1))
  fi
done

# A failed unit test's own lines once more at the end, where a reader of
# only the last lines of this output sees them.
if [ "$bad" -ne 0 ]; then
  echo "== the failed unit tests again"
  awk '/^\[ RUN      \] /{n=0; delete kept} {if (n < 30) kept[n++]=$0}
       /^\[  FAILED  \] [A-Za-z0-9_]+\.[A-Za-z0-9_]+ \(/{for (i=0; i<n; i++) print "    " kept[i]; n=0}' "$log" | tail -n 40
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
