#!/usr/bin/env bash
# A pointer move and a press that arrive together (xdotool's `mousemove X Y
# click 1`, as from tablets, remote desktops and virtual machines) put the
# Cursor where the pointer went, not where the raw motion before the press
# would have carried it.
. "$(dirname "$0")/lib.bash"

file=$WORK/c.txt
for i in $(seq 100); do printf 'line %03d\r\n' "$i"; done >"$file"
yoz_start "$(windows_path "$file")"
yoz_wait_title "Yoz - c.txt"
yoz_client
# Client pixels and the cell each lands on: column x * 256 / 9 >> 8, line
# y / 16.
targets=("94 107 6 10" "300 250 15 33")
for target in "${targets[@]}"; do
  read -r x y line column <<<"$target"
  yoz_pointer_to 700 500
  sleep 0.3
  xdotool mousemove $((CLIENT_X + x)) $((CLIENT_Y + y)) click 1
  sleep 0.3
  yoz_type "#"
done
yoz_menu s
yoz_wait_title "Yoz - c.txt"
for i in $(seq 100); do
  text=$(printf 'line %03d' "$i")
  for target in "${targets[@]}"; do
    read -r x y line column <<<"$target"
    [ "$i" -eq $((line + 1)) ] && text=$(printf '%-*s#' "$column" "$text")
  done
  printf '%s\r\n' "$text"
done >"$WORK/expected.txt"
cmp -s "$file" "$WORK/expected.txt" || {
  diff <(tr -d '\r' <"$WORK/expected.txt") <(tr -d '\r' <"$file") >&2 || true
  fail "the clicks did not land where the pointer went"
}
status=0
yoz_close || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
