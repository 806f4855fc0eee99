#!/usr/bin/env bash
# yoz.exe with a UTF-8 document: characters typed as Unicode (wide
# character messages, the arrow and the euro sign beyond CP437) are saved
# as their UTF-8 bytes; copied out, the X clipboard holds the same
# characters; three lines with LF ends pasted in from xclip are three lines.
. "$(dirname "$0")/lib.bash"
command -v xclip >/dev/null || fail "xclip is not installed (tools/install-deps.sh)"

# An accented letter in UTF-8 makes the document UTF-8 (yoz.exe's default
# for plain ASCII is CP437).
file="$WORK/u.txt"
printf '\xC3\xA9\r\n' >"$file"
yoz_start "$(windows_path "$file")"
yoz_wait_title "Yoz - u.txt"
sleep 1

yoz_type "café – naïve → €5"
yoz_wait_title "Yoz - *u.txt"
yoz_key ctrl+s
yoz_wait_title "Yoz - u.txt"
expect_bytes "$file" 'caf\xC3\xA9 \xE2\x80\x93 na\xC3\xAFve \xE2\x86\x92 \xE2\x82\xAC5\xC3\xA9\r\n'

# clipboard_is TEXT: waits up to 5 s for the X clipboard to hold TEXT (UTF-8).
clipboard_is() {
  local got
  for _ in $(seq 25); do
    got=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$got" = "$1" ] && return 0
    sleep 0.2
  done
  echo "clipboard: $got" >&2
  return 1
}
yoz_key Home shift+End ctrl+c
clipboard_is "café – naïve → €5é" || fail "Ctrl+C of the UTF-8 line"

printf 'one\ntwo\nthree\n' | xclip -selection clipboard -i
sleep 0.5
yoz_key ctrl+Home ctrl+v
yoz_wait_title "Yoz - *u.txt"
yoz_key ctrl+s
yoz_wait_title "Yoz - u.txt"
expect_bytes "$file" 'one\r\ntwo\r\nthree\r\ncaf\xC3\xA9 \xE2\x80\x93 na\xC3\xAFve \xE2\x86\x92 \xE2\x82\xAC5\xC3\xA9\r\n'

yoz_close || fail "exit status $?"
echo "Unicode typed, saved, copied out and pasted in as expected"
