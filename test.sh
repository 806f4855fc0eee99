#!/usr/bin/env bash
# Builds Yoz and runs every test: the native unit and script tests, the same
# under AddressSanitizer and UndefinedBehaviorSanitizer, the scans' tests
# with the vector code switched off, the core compiled for 64-bit ARM, a
# minute of fuzzing of the loader, the Linux program's tests under Xvfb,
# and the Windows program's tests under Wine. Installs what it needs on
# Debian 12.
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

echo "== fuzzing the loader with libFuzzer (60 s)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
mkdir -p build/fuzz/corpus
# New inputs go to the build folder; the seeds in tests/fuzz/corpus stay.
timeout 300 build/fuzz/yoz_load_fuzz -max_total_time=60 -max_len=6000 -timeout=10 \
  build/fuzz/corpus tests/fuzz/corpus 2>build/fuzz/fuzz.log ||
  { tail -n 40 build/fuzz/fuzz.log; exit 1; }
tail -n 1 build/fuzz/fuzz.log
echo "== fuzzing the colourer with libFuzzer (30 s)"
mkdir -p build/fuzz/syntax_corpus
timeout 300 build/fuzz/yoz_syntax_fuzz -max_total_time=30 -max_len=2000 -timeout=10 \
  build/fuzz/syntax_corpus 2>build/fuzz/syntax_fuzz.log ||
  { tail -n 40 build/fuzz/syntax_fuzz.log; exit 1; }
tail -n 1 build/fuzz/syntax_fuzz.log
echo "== fuzzing the UTF-8 reading with libFuzzer (30 s)"
mkdir -p build/fuzz/utf8_corpus
timeout 300 build/fuzz/yoz_utf8_fuzz -max_total_time=30 -max_len=4000 -timeout=10 \
  build/fuzz/utf8_corpus 2>build/fuzz/utf8_fuzz.log ||
  { tail -n 40 build/fuzz/utf8_fuzz.log; exit 1; }
tail -n 1 build/fuzz/utf8_fuzz.log
echo "== fuzzing the cell layout with libFuzzer (20 s)"
mkdir -p build/fuzz/layout_corpus
timeout 300 build/fuzz/yoz_layout_fuzz -max_total_time=20 -max_len=600 -timeout=10 \
  build/fuzz/layout_corpus 2>build/fuzz/layout_fuzz.log ||
  { tail -n 40 build/fuzz/layout_fuzz.log; exit 1; }
tail -n 1 build/fuzz/layout_fuzz.log

if [ -x tests/win32/run.sh ]; then
  echo "== Windows build and tests under Wine"
  tests/win32/run.sh
fi
