#!/usr/bin/env bash
# yoz.exe on a file whose name holds a space and a non-ASCII letter: the
# title names the file, typed keys edit it and mark it modified, the window
# shows the text, the file menu saves it under its UTF-8 name, and closing
# the window ends the program with status 0 and writes the placement to the
# roaming yoz.ini.
. "$(dirname "$0")/lib.bash"

ini="$(roaming_folder)/Yoz/yoz.ini"
rm -f "$ini"
file="$WORK/my fïle.txt"
printf 'first line\r\nsecond line\r\n' >"$file"

yoz_start "$(windows_path "$file")"
yoz_wait_title "Yoz - my fïle.txt"
sleep 1
yoz_type "Hello"
yoz_key Return
yoz_wait_title "Yoz - *my fïle.txt"
sleep 1

# The text is drawn: the window's pixels are not all black.
yoz_shot "$WORK/screen.png"
xdotool getwindowgeometry "$YOZ_WINDOW"
[ "$(convert "$WORK/screen.png" -format '%[fx:maxima]' info:)" != 0 ] || fail "the window shows nothing"

# Alt+F, S: saved under the same name, the mark gone.
yoz_menu s
yoz_wait_title "Yoz - my fïle.txt"
[ "$(od -c "$file")" = "$(printf 'Hello\r\nfirst line\r\nsecond line\r\n' | od -c)" ] || {
  od -c "$file"
  fail "the saved file differs"
}
[ -z "$(find "$WORK" -name '*.yoz~')" ] || fail "a temporary file was left behind"

status=0
yoz_close || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
expect_settings "$ini"
echo "title, keys, drawing, saving and settings as expected"
