#!/usr/bin/env bash
# Alt with the keypad's digits types the character of that code, as the
# keypad's scan codes reach the editor: Alt+1 3 0 on the keypad is CP437
# 130 (é), the same byte the headless driver gets from the same keys (in an
# 8-bit document; a UTF-8 one takes the character as UTF-8, the bytes
# C3 A9).
. "$(dirname "$0")/lib.bash"

settings encoding=cp437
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
cmp -s "$WORK/k.txt" <(printf 'ab\x82\r\n') || {
  od -c "$WORK/k.txt"
  fail "Alt+130 on the keypad did not type 0x82"
}
yoz_key alt+f
sleep 0.5
yoz_key x
yoz_wait_exit
echo "Alt and the keypad's digits type their code"
