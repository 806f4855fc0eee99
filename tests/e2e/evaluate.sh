#!/usr/bin/env bash
# yoz.exe evaluates highlighted text with Ctrl+=: 0.1 and 1/3, each
# highlighted with Shift+Right, get their values in twenty significant
# digits typed after them, and the file menu saves exactly those bytes.
# The third line leans on the operators' precedence (/ before *, & and |
# one level from the left) and must give the digits that the native build
# gives (tests/scripts/evaluate_test.cpp).
. "$(dirname "$0")/lib.bash"

file="$WORK/eval.txt"
printf '0.1\r\n1/3\r\n0.1*3/7+(8&6|6)\r\n' >"$file"

yoz_start "$(windows_path "$file")"
yoz_wait_title "Yoz - eval.txt"
sleep 1
yoz_key shift+Right shift+Right shift+Right ctrl+equal
yoz_wait_title "Yoz - *eval.txt"
yoz_key Down Home shift+Right shift+Right shift+Right ctrl+equal
yoz_key Down Home shift+End ctrl+equal
sleep 1

yoz_menu s
yoz_wait_title "Yoz - eval.txt"
expect_bytes "$file" '0.10.10000000000000000555\r\n1/30.33333333333333331483\r\n0.1*3/7+(8&6|6)6.0428571428571427049\r\n'

status=0
yoz_close || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "the three values typed and saved as expected"
