#!/usr/bin/env bash
# Alt with the keypad's digits types the character of that code, as the
# keypad's scan codes reach the editor: Alt+1 3 0 on the keypad is CP437
# 130 (é): in a UTF-8 document (an ASCII file in the Linux program) its
# Unicode character, in a CP437 one the byte 0x82.
. "$(dirname "$0")/lib.bash"

alt130() {
  printf 'ab\r\n' >"$WORK/k.txt"
  yoz_start k.txt
  yoz_wait_title "Yoz - k.txt"
  yoz_key End
  xdotool keydown Alt_L
  yoz_key KP_1 KP_3 KP_0
  xdotool keyup Alt_L
  yoz_wait_title "Yoz - *k.txt"
  yoz_key alt+f
  sleep 0.5
  yoz_key s
  yoz_wait_title "Yoz - k.txt"
  cmp -s "$WORK/k.txt" <(printf "ab$1\r\n") || {
    od -c "$WORK/k.txt"
    fail "Alt+130 on the keypad did not type $1 ($2)"
  }
  yoz_key alt+f
  sleep 0.5
  yoz_key x
  yoz_wait_exit
}

settings
alt130 '\xC3\xA9' UTF-8
settings encoding=cp437
alt130 '\x82' CP437
echo "Alt and the keypad's digits type their code"
