#!/usr/bin/env bash
# Ctrl+F2 opens changelog.txt beside the program; the file menu's Exit then
# ends the program at once with status 0, saving nothing, and the shutdown
# writes the window placement to the roaming yoz.ini.
. "$(dirname "$0")/lib.bash"

ini="$(roaming_folder)/Yoz/yoz.ini"
rm -f "$ini"
mkdir "$WORK/program"
cp "$YOZ_EXE" "$WORK/program/yoz.exe"
printf 'version 1\r\n' >"$WORK/program/changelog.txt"
printf 'text\r\n' >"$WORK/a.txt"

yoz_start "$WORK/program/yoz.exe" "$(windows_path "$WORK/a.txt")"
yoz_wait_title "Yoz - a.txt"
yoz_key ctrl+F2
yoz_wait_title "Yoz - changelog.txt"
yoz_type "new "
yoz_wait_title "Yoz - *changelog.txt"

yoz_menu x
status=0
yoz_wait_exit || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
expect_bytes "$WORK/program/changelog.txt" 'version 1\r\n'
expect_bytes "$WORK/a.txt" 'text\r\n'
[ -z "$(find "$WORK" -name '*.yoz~')" ] || fail "a temporary file was left behind"
expect_settings "$ini"
echo "Ctrl+F2 and Exit as expected"
