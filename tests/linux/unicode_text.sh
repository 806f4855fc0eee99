#!/usr/bin/env bash
# A UTF-8 document in the Linux program: text typed as Unicode characters is
# saved as their UTF-8 bytes; copied out, xclip reads the same characters;
# three lines with LF ends pasted in from xclip are three lines.
. "$(dirname "$0")/lib.bash"

settings
printf 'x\n' >"$WORK/u.txt"  # plain ASCII: the Linux program's default, UTF-8
yoz_start u.txt
yoz_wait_title "Yoz - u.txt"

yoz_type "café – naïve → €5"
yoz_wait_title "Yoz - *u.txt"
yoz_key alt+f
sleep 0.5
yoz_key s
yoz_wait_title "Yoz - u.txt"
cmp -s "$WORK/u.txt" <(printf 'caf\xC3\xA9 \xE2\x80\x93 na\xC3\xAFve \xE2\x86\x92 \xE2\x82\xAC5x\n') || {
  od -c "$WORK/u.txt"
  fail "the typed text is not its UTF-8 bytes"
}

# The line copied out: the same characters.
yoz_key Home shift+End ctrl+c
sleep 0.5
copied=$(xclip -selection clipboard -o)
[ "$copied" = "café – naïve → €5x" ] || fail "copied out: '$copied'"

# Three lines with LF ends from another program: three lines.
printf 'one\ntwo\nthree\n' | xclip -selection clipboard -i
yoz_key ctrl+Home ctrl+v
yoz_wait_title "Yoz - *u.txt"
yoz_key alt+f
sleep 0.5
yoz_key s
yoz_wait_title "Yoz - u.txt"
cmp -s "$WORK/u.txt" <(printf 'one\ntwo\nthree\ncaf\xC3\xA9 \xE2\x80\x93 na\xC3\xAFve \xE2\x86\x92 \xE2\x82\xAC5x\n') || {
  od -c "$WORK/u.txt"
  fail "the three pasted lines are not three lines"
}

yoz_key alt+f
sleep 0.5
yoz_key x
yoz_wait_exit
echo "Unicode typed, saved, copied out and pasted in as expected"
