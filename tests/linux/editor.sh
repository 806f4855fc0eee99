#!/usr/bin/env bash
# build/linux/yoz under Xvfb: typed text, Shift+arrows and Delete edit the
# file as the headless driver edits it with the same keys, the file menu
# saves it byte for byte, the window's text area shows exactly the headless
# driver's picture of that state, and Exit ends the program with status 0
# and writes the placement into yoz.ini.
. "$(dirname "$0")/lib.bash"

settings
printf 'first line\r\nsecond line\r\n' >"$WORK/a.txt"
mkdir "$WORK/h"
cp "$WORK/a.txt" "$WORK/h/a.txt"

yoz_start a.txt
yoz_wait_title "Yoz - a.txt"
yoz_type "Hello"
yoz_key Return
yoz_wait_title "Yoz - *a.txt"
yoz_key Down shift+Right shift+Right shift+Right Delete End
yoz_type "!"
yoz_key alt+f
sleep 0.5
yoz_key s
yoz_wait_title "Yoz - a.txt"

# The same keys in the headless driver.
keys='pointer 1200 1000
type Hello
key Enter
frame
key Down
frame
key Shift+Right
frame
key Shift+Right
frame
key Shift+Right
frame
key Delete
frame
key End
frame
type !
frame
key Alt+f
frame
key s
frame 3'
headless "$WORK/h/a.txt" "$keys
shot $WORK/headless.png
dump" >"$WORK/dump.json"
expect_same_file "$WORK/a.txt" "$WORK/h/a.txt"
# And what both did is what the keys mean: the typed line, the three
# highlighted characters gone, the mark at the line's end.
cmp -s "$WORK/a.txt" <(printf 'Hello\r\nfirst line\r\nond line!\r\n') || {
  od -c "$WORK/a.txt"
  fail "the saved text is not the edit the keys make"
}

# The text area (all but the status row), the cursor's cell left out: it
# blinks on the program's own clock.
sleep 0.5
yoz_window_shot "$WORK/window.png"
cursor=$(python3 -c 'import json,sys; c=json.load(open(sys.argv[1]))["cursor"]; print(c["column"]*9, c["line"]*16)' "$WORK/dump.json")
read -r cx cy <<<"$cursor"
mask=(-fill black -draw "rectangle $cx,$cy $((cx + 8)),$((cy + 15))" -crop 800x584+0+0 +repage)
convert "$WORK/window.png" "${mask[@]}" "$WORK/window-text.png"
convert "$WORK/headless.png" "${mask[@]}" "$WORK/headless-text.png"
differing=$(compare -metric AE "$WORK/window-text.png" "$WORK/headless-text.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "$differing pixels of the text area differ from the headless picture"
[ "$(convert "$WORK/window-text.png" -format '%[fx:maxima]' info:)" != 0 ] || fail "the window shows nothing"

yoz_key alt+f
sleep 0.5
yoz_key x
status=0
yoz_wait_exit || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
ini=$XDG_CONFIG_HOME/Yoz/yoz.ini
cat "$ini"
for line in wndx=0 wndy=0 wndw=800 wndh=600 maxi=0 Scale=1; do
  grep -qx "$line" "$ini" || fail "$line missing from yoz.ini"
done
echo "typing, highlighting, saving, the picture and the settings as expected"
