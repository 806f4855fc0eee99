#!/usr/bin/env bash
# Opening and saving a 100 MiB file (or one of MIB MiB) as a whole process: the headless editor
# (open, Ctrl+S, one frame) beside the C floor of bench/load_save_floor.c
# and, where it is installed, vim. Runs are interleaved; the medians are
# printed with their ratios, and the editor's peak memory beside the file.
# Usage: bench/open_save.sh [build/native/yoz-headless] [runs] [MIB]
set -euo pipefail
headless=$(realpath "${1:-build/native/yoz-headless}")
runs=${2:-7}
mib=${3:-100}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 -o "$work/floor" "$here/load_save_floor.c"
python3 "$here/c_file.py" "$work/big.c" --mib "$mib"
cp "$work/big.c" "$work/original.c"
printf '%s\n' 'key Ctrl+s' frame >"$work/script"

# Seconds and peak KiB of one run of "$@", from /usr/bin/time.
timed() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1
  cat "$work/time"
}
: >"$work/yoz"
: >"$work/floor.t"
: >"$work/vim"
for _ in $(seq "$runs"); do
  timed "$headless" --script "$work/script" "$work/big.c" >>"$work/yoz"
  timed "$work/floor" "$work/big.c" >>"$work/floor.t"
  if command -v vim >/dev/null; then timed vim -u NONE -es -c w -c q "$work/big.c" >>"$work/vim"; fi
done
cmp -s "$work/big.c" "$work/original.c" || { echo "FAIL: the saved file differs from the original"; exit 1; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
yoz=$(cut -d' ' -f1 "$work/yoz" | median)
floor=$(cut -d' ' -f1 "$work/floor.t" | median)
peak=$(cut -d' ' -f2 "$work/yoz" | sort -n | tail -1)
size=$(stat -c %s "$work/original.c")
awk -v y="$yoz" -v f="$floor" -v n="$runs" -v m="$mib" 'BEGIN {
  printf "open + save of %d MiB, median of %d: yoz-headless %.3f s, C floor %.3f s, ratio %.2f (target <= 1.1)\n", m, n, y, f, y / f }'
if [ -s "$work/vim" ]; then
  vim=$(cut -d' ' -f1 "$work/vim" | median)
  awk -v y="$yoz" -v v="$vim" 'BEGIN { printf "  beside vim -u NONE: %.3f s, ratio %.2f (target <= 0.3)\n", v, y / v }'
fi
awk -v p="$peak" -v s="$size" 'BEGIN {
  printf "  peak RSS of yoz-headless %.1f MiB = %.3f x the file (target <= 1.1)\n", p / 1024, p * 1024 / s }'
