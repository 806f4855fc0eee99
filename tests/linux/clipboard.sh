#!/usr/bin/env bash
# Typed text and the system clipboard in Unicode, through xclip both ways,
# in a CP437 document (encoding=cp437 in the settings): a typed é is 0x82; box drawing and accents paste as their CP437
# bytes and a character without a CP437 form as '?'; what is copied out is
# what the window shows, in UTF-8 with LF line ends.
. "$(dirname "$0")/lib.bash"

settings encoding=cp437
printf 'x\r\ny\r\n' >"$WORK/c.txt"
yoz_start c.txt
yoz_wait_title "Yoz - c.txt"

printf '╔═╗ café – naïve €5' | xclip -selection clipboard -i
yoz_key ctrl+v
yoz_wait_title "Yoz - *c.txt"
yoz_key End
yoz_type "é"
yoz_key alt+f
sleep 0.5
yoz_key s
yoz_wait_title "Yoz - c.txt"
cmp -s "$WORK/c.txt" <(printf '\xC9\xCD\xBB caf\x82 ? na\x8Bve ?5x\x82\r\ny\r\n') || {
  od -c "$WORK/c.txt"
  fail "the pasted and typed text is not its CP437 form"
}

# Both lines copied out: UTF-8, as the window shows them.
yoz_key Home shift+Down ctrl+c
sleep 0.5
expected=$(printf '╔═╗ caf\xC3\xA9 ? na\xC3\xAFve ?5x\xC3\xA9\ny\n')
copied=$(xclip -selection clipboard -o)
[ "$copied" = "$expected" ] || fail "copied out: '$copied', expected '$expected'"
[ "$(xclip -selection clipboard -o | tail -c 1 | od -An -c | tr -d ' ')" = '\n' ] || fail "the copied lines do not end in LF"
xclip -selection clipboard -o | grep -q $'\r' && fail "the copied text holds a CR"

# Pasted back at a line start, LF line ends and all: exactly those two lines.
yoz_key ctrl+Home ctrl+v
yoz_wait_title "Yoz - *c.txt"
yoz_key alt+f
sleep 0.5
yoz_key s
yoz_wait_title "Yoz - c.txt"
# The file is then its two lines twice: four lines, the first two again.
[ "$(grep -c '' "$WORK/c.txt")" -eq 4 ] && cmp -s <(head -n 2 "$WORK/c.txt") <(tail -n 2 "$WORK/c.txt") || {
  od -c "$WORK/c.txt"
  fail "the two copied lines did not paste back as exactly two lines"
}

# A column block (Shift+arrows, then the right button while highlighting)
# goes out as its rows, the short line filled with blanks, LF between rows.
yoz_key ctrl+Home shift+Down shift+Right shift+Right
xdotool mousemove 22 24 click 3
sleep 0.5
yoz_key ctrl+c
sleep 0.5
copied=$(xclip -selection clipboard -o)
[ "$copied" = "$(printf '╔═╗\ny  ')" ] || fail "Ctrl+C of a column block copied '$copied'"

yoz_key alt+f
sleep 0.5
yoz_key x
yoz_wait_exit
echo "typed text and the clipboard in CP437 and Unicode as expected"
