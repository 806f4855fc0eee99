#!/usr/bin/env bash
# A folder named on the command line: the editor says so in its own message
# panel, drawn in its window (no second window of the toolkit's own), and
# after OK an empty document without a name is edited.
. "$(dirname "$0")/lib.bash"

settings
mkdir "$WORK/somefolder"
yoz_start somefolder
sleep 1
windows=$(xdotool search --all --pid "$YOZ_PID" 2>/dev/null | wc -l)
yoz_window_shot "$WORK/shot.png"
# The message panel's cyan fills a band around its frame.
cyan=$(convert "$WORK/shot.png" -fill black +opaque "rgb(0,170,170)" -fill white -opaque "rgb(0,170,170)" \
  -format '%[fx:mean*w*h]' info:)
[ "${cyan%.*}" -gt 2000 ] || fail "no message panel drawn in the window ($cyan cyan pixels, $windows windows)"
yoz_key Return
yoz_wait_title "Yoz"
yoz_type "x"
yoz_wait_title "Yoz - *"
kill -TERM "$YOZ_PID"
yoz_wait_exit || true
echo "a folder argument is said in the window ($windows windows)"
