#!/usr/bin/env bash
# yoz.exe speaks Unicode to other programs through the clipboard: box
# drawing and accented letters go out as the characters they show as, and
# Unicode text comes in as CP437, '?' for what CP437 lacks. Then the quick
# help in the maximised window shows the rows added below the original ones.
. "$(dirname "$0")/lib.bash"
command -v xclip >/dev/null || fail "xclip is not installed (tools/install-deps.sh)"

file="$WORK/box.txt"
printf '\xDA\xC4\xC4\xBF caf\x82\r\nend\r\n' >"$file"
yoz_start "$(windows_path "$file")"
yoz_wait_title "Yoz - box.txt"
sleep 1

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

# Out: the first line as a span, as UTF-8 on the X side.
yoz_key shift+End ctrl+c
clipboard_is $'\u250C\u2500\u2500\u2510 caf\u00E9' || fail "Ctrl+C of box drawing and an accented letter"

# In: characters without a CP437 form become '?', the arrow is CP437's.
# The text ends with a line end: it is one whole line, put in before the
# Cursor's line.
printf 'caf\u00E9 \u2013 na\u00EFve \u2192 \u20AC5\r\n' | xclip -selection clipboard -i
sleep 0.5
yoz_key ctrl+End ctrl+v
yoz_wait_title "Yoz - *box.txt"
yoz_key ctrl+s
yoz_wait_title "Yoz - box.txt"
expect_bytes "$file" '\xDA\xC4\xC4\xBF caf\x82\r\ncaf\x82 ? na\x8Bve \x1A ?5\r\nend\r\n'

# The quick help, centred in the maximised window: 30 rows of panel colour
# now (19 before the added ones), so its rows reach 480 pixels.
yoz_client
yoz_key F1
yoz_wait_colour 00AAAA
shot=$WORK/quick_help.png
yoz_window_shot "$shot"
# A column right of the middle: past the text of the last row, and inside
# the panel even where the window cuts its sides off.
x0=$((CLIENT_W / 2 + 150))
y0=$(((CLIENT_H - 16 * 30) / 2))
[ "$(yoz_pixel "$shot" "$x0" $((y0 + 16 * 28 + 2)))" = 00AAAA ] || fail "the quick help's last text row is not where 30 rows put it"
[ "$(yoz_pixel "$shot" "$x0" $((y0 + 4)))" = 00AAAA ] || fail "the quick help's first row is not where 30 rows put it"
[ "$(yoz_pixel "$shot" "$x0" $((y0 - 4)))" != 00AAAA ] || fail "the quick help reaches above 30 rows"
yoz_key Escape

yoz_close || fail "exit status $?"
echo "Unicode out and in through the clipboard, and the whole quick help, as expected"
