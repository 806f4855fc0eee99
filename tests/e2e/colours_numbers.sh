#!/usr/bin/env bash
# yoz.exe on a C file: Alt+N shows the line numbers, the keyword's cell has
# white pixels and the comment's cyan ones, the Cursor's number is light
# grey and the next dark grey; Alt+N again hides the column, and the
# roaming yoz.ini keeps numbers=0 (as the other scripts expect it).
. "$(dirname "$0")/lib.bash"

ini="$(roaming_folder)/Yoz/yoz.ini"
file=$WORK/colours.c
printf 'int x; /* note */\r\nx\r\n' >"$file"

yoz_start "$(windows_path "$file")"
yoz_wait_title "Yoz - colours.c"
yoz_client
yoz_pointer_to $((CLIENT_W - 20)) $((CLIENT_H - 40))
sleep 1
yoz_key alt+n
# The column is "1 " (two cells): text column C starts at pixel 9 * (2 + C).
shows_in_cell() {  # X Y RRGGBB: some pixel of the 9 x 16 cell at X, Y has that colour
  [ "$(convert "$WORK/shot.png" -crop "9x16+$1+$2" +repage -fill black +opaque "#$3" -format '%[fx:maxima>0]' info:)" = 1 ]
}
for _ in $(seq 50); do
  yoz_window_shot "$WORK/shot.png"
  shows_in_cell 0 16 555555 && break
  sleep 0.2
done
shows_in_cell 0 16 555555 || fail "line 2's number is not dark grey"
shows_in_cell 0 0 AAAAAA || fail "the Cursor's line number is not light grey"
shows_in_cell 18 0 FFFFFF || fail "the keyword's cell has no white pixels"
shows_in_cell $((9 * (2 + 8))) 0 00AAAA || fail "the comment's cell has no cyan pixels"
! shows_in_cell $((9 * (2 + 4))) 0 FFFFFF || fail "the plain x is drawn white"

yoz_key alt+n
sleep 1
status=0
yoz_close || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "^numbers=0"$'\r'"\?$" "$ini" || fail "numbers=0 missing from yoz.ini: $(cat "$ini")"
echo "colours and line numbers under Wine as expected"
