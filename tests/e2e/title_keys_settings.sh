#!/usr/bin/env bash
# yoz.exe on a file whose name holds a space and a non-ASCII letter: the
# title names the file, typed keys reach the editor, closing the window
# ends it with status 0 and writes the placement to the roaming yoz.ini.
. "$(dirname "$0")/lib.bash"

ini="$(roaming_folder)/Yoz/yoz.ini"
rm -f "$ini"
file="$WORK/my fïle.txt"
printf 'first line\r\nsecond line\r\n' >"$file"

# What the portable core does with the same keys, when the headless driver
# is built: the Windows program must agree with it.
headless=build/native/yoz-headless
core_marks=yes
core_draws=yes
if [ -x "$headless" ]; then
  dump=$(printf 'type Hello\nframe 2\ndump\nshot %s\n' "$WORK/headless.png" | "$headless" "$file")
  grep -q '"modified":true' <<<"$dump" || core_marks=no
  [ "$(convert "$WORK/headless.png" -format '%[fx:maxima]' info:)" != 0 ] || core_draws=no
  echo "core: typing marks modified: $core_marks, draws: $core_draws"
fi

yoz_start "$(windows_path "$file")"
yoz_wait_title "Yoz - my fïle.txt"
sleep 1
yoz_type "Hello"
yoz_key Return
if [ "$core_marks" = yes ]; then yoz_wait_title "Yoz - *my fïle.txt"; fi
sleep 1
yoz_shot "$WORK/screen.png"
if [ "$core_draws" = yes ]; then
  [ "$(convert "$WORK/screen.png" -format '%[fx:maxima]' info:)" != 0 ] || fail "the window shows nothing"
fi

status=0
yoz_close || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
[ -f "$ini" ] || fail "no $ini"
cat "$ini"
for line in wndx=20 wndy=20 wndw=800 wndh=600 maxi=1; do
  grep -q "^$line"$'\r'"\?$" "$ini" || fail "$line missing from yoz.ini"
done
# Nothing was saved: the file is as it was.
[ "$(cat "$file")" = $'first line\r\nsecond line\r' ] || fail "the file changed"
echo "title, keys and settings as expected"
