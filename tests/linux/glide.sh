#!/usr/bin/env bash
# A held button glides: the pointer's relative motion (SDL's relative mode
# while the button is held) drives the virtual pointer past the window's
# bottom, the view follows and the highlight grows; Delete then removes the
# highlighted lines, starting with the one under the press.
. "$(dirname "$0")/lib.bash"

settings
seq 1 300 >"$WORK/n.txt"
yoz_start n.txt
yoz_wait_title "Yoz - n.txt"
# The middle of line 6 (index 5).
xdotool mousemove 20 $((5 * 16 + 8))
sleep 0.3
xdotool mousedown 1
sleep 0.3
for _ in $(seq 30); do
  xdotool mousemove_relative 0 40
  sleep 0.05
done
sleep 1
xdotool mouseup 1
sleep 0.3
xdotool mousemove 1200 1000
yoz_key Delete
yoz_wait_title "Yoz - *n.txt"
yoz_key alt+f
sleep 0.5
yoz_key s
yoz_wait_title "Yoz - n.txt"
mapfile -t lines < <(tr -d '\r' <"$WORK/n.txt")
[ "${lines[*]:0:5}" = "1 2 3 4 5" ] || fail "the lines above the press changed: ${lines[*]:0:8}"
removed=$((300 - ${#lines[@]}))
[ "$removed" -ge 40 ] || fail "only $removed lines were highlighted: the glide did not carry the pointer past the window"
[ "${lines[5]}" = $((6 + removed)) ] || fail "line 6 is ${lines[5]}, expected $((6 + removed))"
echo "the glide highlighted $removed lines"
yoz_key alt+f
sleep 0.5
yoz_key x
yoz_wait_exit
