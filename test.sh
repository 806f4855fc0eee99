#!/usr/bin/env bash
# Builds Yoz and runs every test: the native unit and script tests, the same
# under AddressSanitizer and UndefinedBehaviorSanitizer, the scans' tests
# with the vector code switched off, the core compiled for 64-bit ARM, two
# minutes of fuzzing (the loader, the colourer, UTF-8 reading and the cell
# layout), the Linux program's tests under Xvfb, and the Windows program's
# tests under Wine. Installs what it needs on Debian 12.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh

jobs=$(nproc)
echo "== native build and tests"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

echo "== the Linux program (SDL2): its unit tests, then the real program under Xvfb"
tests/linux/run.sh

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

echo "== the scans without their vector code"
cmake --preset scalar >/dev/null
cmake --build --preset scalar -j "$jobs"
build/scalar/yoz_scan_tests --gtest_brief=1

echo "== the core compiled for 64-bit ARM (aarch64-linux-gnu)"
cmake --preset aarch64 >/dev/null
cmake --build --preset aarch64 -j "$jobs"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
# fuzz NAME WHAT SECONDS MAX_LEN [SEEDS]: runs build/fuzz/yoz_NAME_fuzz;
# new inputs go to the build folder, the seeds in tests/fuzz stay.
fuzz() {
  local name=$1 what=$2 seconds=$3 max_len=$4 seeds=${5:-}
  echo "== fuzzing $what with libFuzzer ($seconds s)"
  mkdir -p "build/fuzz/${name}_corpus"
  timeout 300 "build/fuzz/yoz_${name}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    "build/fuzz/${name}_corpus" $seeds 2>"build/fuzz/${name}_fuzz.log" ||
    { tail -n 40 "build/fuzz/${name}_fuzz.log"; exit 1; }
  tail -n 1 "build/fuzz/${name}_fuzz.log"
}
fuzz load "the loader" 60 6000 tests/fuzz/corpus
fuzz syntax "the colourer" 30 2000
fuzz utf8 "the UTF-8 reading" 30 4000
fuzz layout "the cell layout" 20 600

if [ -x tests/win32/run.sh ]; then
  echo "== Windows build and tests under Wine"
  tests/win32/run.sh
fi
