#!/usr/bin/env bash
# A display at 200 % (the prefix's LogPixels 192): every pixel of the
# editor is shown as a 2 x 2 block, so the window's text is exactly the
# 96-DPI window's text scaled by two; and a right click at a known device
# pixel puts the cursor on the cell under it.
. "$(dirname "$0")/lib.bash"

file=$WORK/lines.txt
for i in $(seq 40); do printf 'line %03d: the quick brown fox {}[]()\r\n' "$i"; done >"$file"
desktop='HKCU\Control Panel\Desktop'
set_dpi() {
  wine reg add "$desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w
}
trap 'set_dpi 96' EXIT

# shot_at DPI PNG CROP: the client area of the editor on the file, with the
# pointer parked low in the window, away from the part compared, once the
# part CROP (device pixels, below the blinking cursor's row) is still.
shot_at() {
  set_dpi "$1"
  yoz_start "$(windows_path "$file")"
  yoz_wait_title "Yoz - lines.txt"
  yoz_client
  yoz_pointer_to $((CLIENT_W - 20)) $((CLIENT_H - 40))
  yoz_wait_still "$3" 1
  yoz_window_shot "$2"
}

shot_at 96 "$WORK/dpi96.png" 360x96+0+16
status=0
yoz_close || status=$?
[ "$status" -eq 0 ] || fail "exit status $status at 96 DPI"

shot_at 192 "$WORK/dpi192.png" 720x192+0+32
# Lines 1-6 of the text (below the cursor's line), 40 columns wide.
convert "$WORK/dpi96.png" -crop 360x96+0+16 +repage -scale 200% "$WORK/expected.png"
convert "$WORK/dpi192.png" -crop 720x192+0+32 +repage "$WORK/actual.png"
differ=$(compare -metric AE "$WORK/expected.png" "$WORK/actual.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "$differ pixels differ from the 96-DPI window scaled by two"
# The pixels are not all one colour: text was compared.
[ "$(convert "$WORK/actual.png" -format '%k' info:)" -gt 1 ] || fail "nothing was drawn"

# Device pixel (95, 106) is the editor's (47, 53): column 5 of line 3. A
# right click there puts the cursor on that cell; "#" typed there lands in
# the file's fourth line.
yoz_pointer_to 95 106
xdotool sleep 0.3 mousedown 3 sleep 0.3 mouseup 3 sleep 0.3
yoz_type "#"
yoz_menu s
yoz_wait_title "Yoz - lines.txt"
sed -n 4p "$file" | grep -q '^line #004: ' || fail "line 4 is '$(sed -n 4p "$file")', expected the # at column 5"
status=0
yoz_close || status=$?
[ "$status" -eq 0 ] || fail "exit status $status at 192 DPI"
