#!/usr/bin/env bash
# Without a display the program says so and ends with a failure status at
# once, touching nothing, instead of running unseen.
. "$(dirname "$0")/lib.bash"

printf 'keep\n' >"$WORK/d.txt"
status=0
(cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$YOZ" d.txt) >"$WORK/out" 2>&1 || status=$?
cat "$WORK/out"
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "exit status $status (124: it kept running)"
grep -q "no display" "$WORK/out" || fail "no message about the display"
cmp -s "$WORK/d.txt" <(printf 'keep\n') || fail "the file was touched"
echo "no display: a message and a failure status"
