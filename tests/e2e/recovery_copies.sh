#!/usr/bin/env bash
# A modified document that is left behind is kept in the roaming settings
# folder's recovery folder, as a save writes it, without a word: once by the
# file menu's New, once when the system closes the window (WM_CLOSE).
. "$(dirname "$0")/lib.bash"

folder="$(roaming_folder)/Yoz/recovery"
rm -rf "$folder"
printf 'text\r\n' >"$WORK/main.c"

# copies_named PATTERN: the copies whose names match PATTERN, one a line.
copies_named() { find "$folder" -maxdepth 1 -type f -name "$1" | sort; }

yoz_start "$(windows_path "$WORK/main.c")"
yoz_wait_title "Yoz - main.c"
yoz_type "kept"
yoz_wait_title "Yoz - *main.c"
yoz_menu n
yoz_wait_title "Yoz - "

[ -d "$folder" ] || fail "no folder $folder"
mapfile -t copies < <(copies_named '*')
[ "${#copies[@]}" -eq 1 ] || fail "${#copies[@]} copies after New: ${copies[*]}"
[[ $(basename "${copies[0]}") =~ ^[0-9]{8}-[0-9]{6}-main\.c$ ]] || fail "copy named ${copies[0]}"
expect_bytes "${copies[0]}" 'kepttext\r\n'
expect_bytes "$WORK/main.c" 'text\r\n'

yoz_type "closed"
yoz_wait_title "Yoz - *"
status=0
yoz_close || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
mapfile -t untitled < <(copies_named '*-untitled')
[ "${#untitled[@]}" -eq 1 ] || fail "${#untitled[@]} untitled copies after the close"
expect_bytes "${untitled[0]}" 'closed\r\n'
[ "$(copies_named '*' | wc -l)" -eq 2 ] || fail "more copies than two: $(copies_named '*')"
echo "recovery copies as expected"
