#!/usr/bin/env bash
# A file of 300 MiB in 7.8 million lines, more than a store of the old
# fixed size held: loaded whole, a character typed at its end and at its
# top, and saved byte for byte. Its pages are committed as the load and the
# line table reach them.
. "$(dirname "$0")/lib.bash"

python3 - "$WORK/big.txt" "$WORK/expected.txt" <<'PY'
import sys
line = b"0123456789 abcdefghijklmnopqrstuvwxyz!\r\n"  # 40 bytes
count = (300 << 20) // len(line)
with open(sys.argv[1], "wb") as big, open(sys.argv[2], "wb") as expected:
    piece = 1 << 20
    for start in range(0, count, piece):
        block = line * min(piece, count - start)
        big.write(block)
        if start == 0:
            block = b"T" + block
        if start + piece >= count:
            block = block[:-2] + b"E\r\n"
        expected.write(block)
PY

yoz_start "$(windows_path "$WORK/big.txt")"
yoz_wait_title "Yoz - big.txt"
yoz_key ctrl+End
yoz_type E
yoz_key ctrl+Home
yoz_type T
yoz_key ctrl+s
want=$(stat -c %s "$WORK/expected.txt")
for _ in $(seq 150); do
  [ "$(stat -c %s "$WORK/big.txt" 2>/dev/null)" = "$want" ] && break
  sleep 0.2
done
yoz_close || true
cmp "$WORK/big.txt" "$WORK/expected.txt" || fail "the saved file is not the loaded one with its two edits"
echo "a 300 MiB file of 7.8 million lines loads, takes edits at its ends and saves byte for byte"
