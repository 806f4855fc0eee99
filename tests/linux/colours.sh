#!/usr/bin/env bash
# A coloured C file with line numbers shown (numbers=1 in yoz.ini): the
# keyword's cell has white pixels, the comment's cyan ones, a number dark
# grey and the Cursor's line's number light grey.
. "$(dirname "$0")/lib.bash"

settings numbers=1
printf 'int x; /* note */\r\nx\r\n' >"$WORK/a.c"
yoz_start a.c
yoz_wait_title "Yoz - a.c"
sleep 0.5
yoz_window_shot "$WORK/window.png"

# The pixels of the cell at pixel X, Y, as hex colours, one a line.
cell_pixels() { convert "$WORK/window.png" -crop "9x16+$1+${2:-0}" +repage txt:- | grep -o '#[0-9A-F]\{6\}'; }
# The column is "1 " (two cells): text column C starts at pixel 9 * (2 + C).
cell_pixels 0 | grep -q '#AAAAAA' || fail "the Cursor's line number is not light grey"
cell_pixels 0 16 | grep -q '#555555' || fail "line 2's number is not dark grey"
! cell_pixels 0 16 | grep -q '#AAAAAA' || fail "line 2's number is drawn light grey"
cell_pixels 18 | grep -q '#FFFFFF' || fail "the keyword's cell has no white pixels"
cell_pixels $((9 * (2 + 8))) | grep -q '#00AAAA' || fail "the comment's cell has no cyan pixels"
! cell_pixels $((9 * (2 + 4))) | grep -q '#FFFFFF' || fail "the plain x is drawn white"

yoz_key alt+f
sleep 0.5
yoz_key x
yoz_wait_exit
echo "colours: white keyword, cyan comment, dark grey number"
