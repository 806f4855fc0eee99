#!/usr/bin/env bash
# Scale=2 in yoz.ini: each of the editor's pixels is a 2 x 2 block, so the
# 800 x 600 window shows the 400 x 300 picture of the headless driver
# doubled, pixel for pixel (the text area, the blinking cursor's cell left
# out); a click lands on the cell under the pointer.
. "$(dirname "$0")/lib.bash"

settings
sed -i 's/^Scale=1$/Scale=2/' "$XDG_CONFIG_HOME/Yoz/yoz.ini"
printf 'first line\r\nsecond line\r\nthird\r\n' >"$WORK/a.txt"
cp "$WORK/a.txt" "$WORK/b.txt"
yoz_start a.txt
yoz_wait_title "Yoz - a.txt"
sleep 0.5
yoz_window_shot "$WORK/window.png"
headless "$WORK/b.txt" "pointer 1200 1000
frame
shot $WORK/headless.png" >/dev/null
# The cursor stands at the start: its cell (scaled) is left out.
mask=(-fill black -draw "rectangle 0,0 17,31" -crop 800x568+0+0 +repage)
convert "$WORK/window.png" "${mask[@]}" "$WORK/window-text.png"
convert "$WORK/headless.png" -scale 200% "${mask[@]}" "$WORK/headless-text.png"
differing=$(compare -metric AE "$WORK/window-text.png" "$WORK/headless-text.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "$differing pixels differ from the headless picture doubled"

# A click on the middle of cell (column 3, line 2) at scale 2: device pixel
# (3 * 9 + 4) * 2, (2 * 16 + 8) * 2; typing goes there.
xdotool mousemove $(((3 * 9 + 4) * 2)) $(((2 * 16 + 8) * 2))
sleep 0.3
xdotool click 1
sleep 0.3
xdotool mousemove 1200 1000
sleep 0.3
yoz_type "Z"
yoz_wait_title "Yoz - *a.txt"
yoz_key alt+f
sleep 0.5
yoz_key s
yoz_wait_title "Yoz - a.txt"
cmp -s "$WORK/a.txt" <(printf 'first line\r\nsecond line\r\nthiZrd\r\n') || {
  od -c "$WORK/a.txt"
  fail "the click did not put the cursor on the cell under the pointer"
}
yoz_key alt+f
sleep 0.5
yoz_key x
yoz_wait_exit
echo "scale 2: the picture doubled and the click on its cell"
