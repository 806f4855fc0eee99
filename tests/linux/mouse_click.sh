#!/usr/bin/env bash
# A pointer move and a press that arrive together (xdotool's `mousemove X Y
# click 1`, as from tablets, remote desktops and virtual machines) put the
# Cursor where the pointer went, not where it was before the move.
. "$(dirname "$0")/lib.bash"

settings
for i in $(seq 100); do printf 'line %03d\r\n' "$i"; done >"$WORK/c.txt"
yoz_start c.txt
yoz_wait_title "Yoz - c.txt"
# Client pixels (the window's client area is at the screen's corner) and
# the cell each lands on: column x * 256 / 9 >> 8, line y / 16.
targets=("94 107 6 10" "300 250 15 33")
for target in "${targets[@]}"; do
  read -r x y line column <<<"$target"
  xdotool mousemove 700 500
  sleep 0.3
  xdotool mousemove "$x" "$y" click 1
  sleep 0.3
  yoz_type "#"
done
yoz_key alt+f
sleep 0.5
yoz_key s
yoz_wait_title "Yoz - c.txt"
for i in $(seq 100); do
  text=$(printf 'line %03d' "$i")
  for target in "${targets[@]}"; do
    read -r x y line column <<<"$target"
    [ "$i" -eq $((line + 1)) ] && text=$(printf '%-*s#' "$column" "$text")
  done
  printf '%s\r\n' "$text"
done >"$WORK/expected.txt"
cmp -s "$WORK/c.txt" "$WORK/expected.txt" || {
  diff <(tr -d '\r' <"$WORK/expected.txt") <(tr -d '\r' <"$WORK/c.txt") >&2 || true
  fail "the clicks did not land where the pointer went"
}
yoz_key alt+f
sleep 0.5
yoz_key x
yoz_wait_exit
