#!/usr/bin/env bash
# Builds the Linux program (the `linux` preset), runs its unit tests, then
# every end-to-end script tests/linux/*.sh against build/linux/yoz under
# Xvfb (or the DISPLAY given), each in a fresh folder, at most 120 s each.
# Needs the native preset's headless driver for the reference pictures.
# Ends with "N passed, N failed" and a non-zero status on any failure.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

echo "== building the linux preset"
cmake --preset linux >/dev/null || exit 1
cmake --build --preset linux -j 2 || exit 1
ctest --preset linux -j 2 || exit 1
[ -x build/native/yoz-headless ] || { cmake --preset native >/dev/null && cmake --build --preset native -j 2 --target yoz-headless; } || exit 1

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; }
trap cleanup EXIT
. tests/x_display.bash
start_display || exit 1
export YOZ=$root/build/linux/yoz YOZ_HEADLESS=$root/build/native/yoz-headless

passed=0
failed=0
for script in tests/linux/*.sh; do
  [ "$(basename "$script")" = run.sh ] && continue
  WORK=$(mktemp -d) && export WORK
  if timeout 120 bash "$script" >"$WORK/log" 2>&1; then
    echo "PASS $script"
    passed=$((passed + 1))
    rm -rf "$WORK"
  else
    echo "FAIL $script (output below, files in $WORK)"
    cat "$WORK/log"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
