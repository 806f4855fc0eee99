#!/usr/bin/env bash
# Change all "foo" to "quux" over a 100 MiB file in the headless editor,
# saved, then undone and saved again: the file must come back byte for
# byte, and the process's peak memory is printed beside the file's size.
# Usage: bench/change_all_undo.sh [build/native/yoz-headless]
set -euo pipefail
headless=${1:-build/native/yoz-headless}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/c_file.py" "$work/big.c" --foo
cp "$work/big.c" "$work/original.c"
printf '%s\n' frame 'key Alt+s' frame 'key c' frame 'type foo' 'key Enter' frame 'type quux' 'key Enter' frame \
  'key a' frame 'key Ctrl+s' frame 'key Ctrl+z' frame 'key Ctrl+s' frame >"$work/script"
/usr/bin/time -f "%M %e" -o "$work/time" "$headless" --script "$work/script" "$work/big.c" >/dev/null
cmp -s "$work/big.c" "$work/original.c" || { echo "FAIL: the undone file differs from the original"; exit 1; }
grep -q quux "$work/big.c" && { echo "FAIL: quux left in the file"; exit 1; }
read -r peak seconds <"$work/time"
size=$(stat -c %s "$work/original.c")
awk -v p="$peak" -v s="$size" -v t="$seconds" 'BEGIN {
  printf "change all foo->quux, save, undo, save of %.1f MiB: %.2f s, peak RSS %.1f MiB = %.2f x the file (target <= 1.2)\n",
         s / 1048576, t, p / 1024, p * 1024 / s }'
