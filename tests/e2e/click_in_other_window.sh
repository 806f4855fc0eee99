#!/usr/bin/env bash
# A click in another program's window reaches nothing in Yoz: F5 starts a
# stand-in program that shows a message box over the editor's text; its OK
# is clicked with the mouse. Afterwards Delete takes one character (no
# highlight was made by that click) and the saved bytes show it.
. "$(dirname "$0")/lib.bash"

child=$(dirname "$YOZ_EXE")/yoz_test_child.exe
[ -f "$child" ] || fail "no $child"
mkdir -p "$WORK/bin" "$WORK/src"
cp "$child" "$WORK/bin/nmake.exe"
: >"$WORK/bin/nmake.script"
export WINEPATH="$(windows_path "$WORK/bin")"
source_file="$WORK/src/a.c"
for i in $(seq 30); do printf 'line %02d\r\n' "$i"; done >"$source_file"
cp "$child" "$WORK/src/a.exe"
printf '%s\n' 'box:Press OK' >"$WORK/src/a.script"

yoz_start "$(windows_path "$source_file")"
yoz_wait_title "Yoz - a.c"
yoz_key F5
wait_windows "Yoz test box" 1
box=$(xdotool search --name "Yoz test box" | head -1)
eval "$(xdotool getwindowgeometry --shell "$box")"
yoz_client
# The box must lie over the editor's text for the click to mean anything.
[ "$Y" -gt "$CLIENT_Y" ] && [ $((Y + HEIGHT)) -lt $((CLIENT_Y + CLIENT_H - 16)) ] ||
  fail "the message box ($WIDTH x $HEIGHT at $X,$Y) is not over the editor's text"
# OK sits at the middle of the box's bottom edge, about 20 pixels up; a
# drag of a few pixels, as a hand makes it.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 20)) mousedown 1
sleep 0.2
xdotool mousemove $((X + WIDTH / 2 + 3)) $((Y + HEIGHT - 17))
sleep 0.2
xdotool mouseup 1
for _ in $(seq 50); do
  [ "$(window_count "Yoz test box")" -eq 0 ] && break
  sleep 0.2
done
[ "$(window_count "Yoz test box")" -eq 0 ] || fail "the click did not close the message box"
# Back in the editor: one Delete, then save.
xdotool windowactivate "$YOZ_WINDOW" 2>/dev/null || true
sleep 1
yoz_key Delete
yoz_wait_title "Yoz - *a.c"
yoz_menu s
yoz_wait_title "Yoz - a.c"
expected="ine 01\r\n"
for i in $(seq 2 30); do expected+=$(printf 'line %02d\\r\\n' "$i"); done
expect_bytes "$source_file" "$expected"
yoz_close || true
echo "a click in another program's message box left no highlight"
