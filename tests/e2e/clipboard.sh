#!/usr/bin/env bash
# yoz.exe and the system clipboard, read and written from outside with
# xclip: Ctrl+C of a span, of a line block and of a column block, then
# Ctrl+V of text with a TAB and CR LF line ends, the saved file compared
# byte for byte.
. "$(dirname "$0")/lib.bash"
command -v xclip >/dev/null || fail "xclip is not installed (tools/install-deps.sh)"

file="$WORK/clip.txt"
printf 'alpha beta\r\nsecond\r\nthird\r\n' >"$file"
yoz_start "$(windows_path "$file")"
yoz_wait_title "Yoz - clip.txt"
sleep 1

# clipboard_is BYTES: waits up to 5 s for the X clipboard to hold BYTES.
clipboard_is() {
  local want got
  want=$(printf '%s' "$1" | od -An -c)
  for _ in $(seq 25); do
    got=$(xclip -o -selection clipboard 2>/dev/null | od -An -c || true)
    [ "$got" = "$want" ] && return 0
    sleep 0.2
  done
  echo "clipboard: $got" >&2
  return 1
}

# A span: "beta".
yoz_key Right Right Right Right Right Right shift+Right shift+Right shift+Right shift+Right ctrl+c
clipboard_is 'beta' || fail "Ctrl+C of a span"

# A line block from line 0 to line 1: both lines whole, each with its line
# end (CR LF in the Windows clipboard, which Wine hands to X as LF).
yoz_key Home Home shift+Down ctrl+c
clipboard_is $'alpha beta\nsecond\n' || fail "Ctrl+C of a line block"

# A column block (Shift+arrows, then the right button while highlighting):
# its rows, columns 0 to 3, with a line end between them and none after.
yoz_client
yoz_key ctrl+Home shift+Down shift+Right shift+Right shift+Right
xdotool mousemove $((CLIENT_X + 31)) $((CLIENT_Y + 24)) click 3
sleep 0.5
yoz_key ctrl+c
clipboard_is $'alph\nseco' || fail "Ctrl+C of a column block"

# From outside: a TAB stays a TAB, CR LF ends a line, and text that
# ends in a line end goes in as exactly its lines.
printf 'x\ty\r\nz\r\n' | xclip -selection clipboard -i
sleep 0.5
yoz_key Down ctrl+Home ctrl+v
yoz_wait_title "Yoz - *clip.txt"
yoz_menu s
yoz_wait_title "Yoz - clip.txt"
expect_bytes "$file" 'x\ty\r\nz\r\nalpha beta\r\nsecond\r\nthird\r\n'

yoz_close || fail "exit status $?"
echo "copy and paste through the system clipboard as expected"
