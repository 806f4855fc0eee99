#!/usr/bin/env bash
# The changed-band present against the whole one on random frame
# sequences, read back from the X server: on the harness's display (24
# bits) and on a 16-bit one, whose surface is converted on the way.
. "$(dirname "$0")/lib.bash"

check=$(dirname "$YOZ")/yoz_present_check
"$check" 11 || fail "on the ${DISPLAY} display"

xvfb16=""
trap '[ -n "$xvfb16" ] && kill "$xvfb16" 2>/dev/null; true' EXIT
fifo=$WORK/displayfd && mkfifo "$fifo"
Xvfb -displayfd 5 -screen 0 800x600x16 -nolisten tcp 5>"$fifo" >/dev/null 2>&1 &
xvfb16=$!
read -r -t 15 number <"$fifo" || fail "the 16-bit Xvfb did not start"
DISPLAY=:$number "$check" 12 || fail "on the 16-bit display"
