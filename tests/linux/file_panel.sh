#!/usr/bin/env bash
# build/linux/yoz under Xvfb: Alt+F O shows the editor's own file panel,
# drawn as the headless driver draws it with --own-dialogs; a name typed,
# completed with Tab and entered opens the file; a missing name is said in
# a message panel and opens nothing; Save as through the panel creates a
# new file.
. "$(dirname "$0")/lib.bash"

settings
mkdir "$WORK/shots" "$WORK/sub"
printf 'start\n' >"$WORK/start.txt"
printf 'deep text\n' >"$WORK/sub/deep.txt"

yoz_start start.txt
yoz_wait_title "Yoz - start.txt"
yoz_key alt+f
sleep 0.5
yoz_key o
sleep 0.8
yoz_window_shot "$WORK/shots/window.png"

# The same panel in the headless driver: the same folder, window and keys.
printf 'pointer 1200 1000\nkey Alt+f\nframe\nkey o\nframe\nframe\nshot %s\nkey Esc\nframe\n' "$WORK/shots/headless.png" |
  "$YOZ_HEADLESS" --size 800x600 --own-dialogs "$WORK/start.txt" >/dev/null
crop=(-crop 800x584+0+0 +repage)
convert "$WORK/shots/window.png" "${crop[@]}" "$WORK/shots/window-text.png"
convert "$WORK/shots/headless.png" "${crop[@]}" "$WORK/shots/headless-text.png"
# The field's caret blinks on each program's own clock: one cell may differ.
differing=$(compare -metric AE "$WORK/shots/window-text.png" "$WORK/shots/headless-text.png" null: 2>&1 || true)
[ "$differing" -le 144 ] 2>/dev/null || fail "$differing pixels of the file panel differ from the headless picture"
# And the panel is there: its middle differs from the text area's picture
# once it is closed.
printf 'pointer 1200 1000\nframe\nshot %s\n' "$WORK/shots/plain.png" | "$YOZ_HEADLESS" --size 800x600 "$WORK/start.txt" >/dev/null
covered=$(compare -metric AE "$WORK/shots/plain.png" "$WORK/shots/headless.png" null: 2>&1 || true)
[ "$covered" -gt 10000 ] 2>/dev/null || fail "the file panel covers only $covered pixels"

# A missing name: a message, then the panel again with the name kept.
yoz_type "nothing.txt"
yoz_key Return
sleep 0.5
yoz_key Return
sleep 0.3
yoz_key Escape
sleep 0.3
[ "$(yoz_title)" = "Yoz - start.txt" ] || fail "a missing name changed the file: $(yoz_title)"

# Alt+F O, a typed folder and Tab completion, Enter opens the file.
yoz_key alt+f
sleep 0.5
yoz_key o
sleep 0.5
yoz_type "sub/d"
yoz_key Tab Return
yoz_wait_title "Yoz - deep.txt"

# Save as through the panel creates a new file with the text.
yoz_key alt+f
sleep 0.5
yoz_key a
sleep 0.5
yoz_type "made.txt"
yoz_key Return
yoz_wait_title "Yoz - made.txt"
# (written with the line ends deep.txt was loaded with: LF)
cmp -s "$WORK/sub/made.txt" <(printf 'deep text\n') || fail "made.txt holds $(od -c "$WORK/sub/made.txt")"

yoz_key alt+f
sleep 0.5
yoz_key x
yoz_wait_exit || fail "exit status $?"
echo "the file panel opens, refuses a missing name and saves as the headless driver shows it"
