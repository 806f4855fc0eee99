#!/usr/bin/env bash
# F5 with a stand-in nmake.exe (a copy of the tests' child program):
# - it prints an error and exits with code 2 without nmake's "Stop." line:
#   the output panel shows, and the a.exe beside the source is not started;
# - F8 walks its two errors (a typed marker, saved, shows where each landed);
# - it sleeps for a minute: the window keeps drawing ("Building a.c... Esc
#   stops" on the status line, no console window over it), Esc ends it,
#   "Build stopped" shows within a second and the editor takes keys again.
. "$(dirname "$0")/lib.bash"

child=$(dirname "$YOZ_EXE")/yoz_test_child.exe
[ -f "$child" ] || fail "no $child"
mkdir -p "$WORK/bin" "$WORK/src"
cp "$child" "$WORK/bin/nmake.exe"
printf '%s\n' 'out:a.c(3) : error C2065: x : undeclared identifier\r\na.c(1) : error C2143: y\r\n' 'exit:2' \
  >"$WORK/bin/nmake.script"
export WINEPATH="$(windows_path "$WORK/bin")"
source_file="$WORK/src/a.c"
printf 'one\r\ntwo\r\n   third\r\nfour\r\n' >"$source_file"
cp "$child" "$WORK/src/a.exe"
printf 'args:%s\n' "$(windows_path "$WORK")\\marker.txt" >"$WORK/src/a.script"

yoz_start "$(windows_path "$source_file")"
yoz_wait_title "Yoz - a.c"
yoz_key F5
yoz_wait_colour 00AAAA
sleep 2
[ -f "$WORK/marker.txt" ] && fail "a.exe was started after a build that exited with code 2"
yoz_key Escape
for _ in $(seq 50); do
  yoz_shows 00AAAA || break
  sleep 0.2
done

# F8 to the first error (line 3), a marker; F8 to the second (line 1), another.
yoz_key F8
yoz_type "X"
yoz_wait_title "Yoz - *a.c"
yoz_key F8
yoz_type "Y"
yoz_menu s
yoz_wait_title "Yoz - a.c"
expect_bytes "$source_file" 'Yone\r\ntwo\r\n   Xthird\r\nfour\r\n'

# A tool that does not end: Esc ends it at once and "Build stopped" shows
# at the left of the bottom row (13 cells; nothing was there before).
printf '%s\n' 'sleep:60000' >"$WORK/bin/nmake.script"
yoz_client
stopped_cells="117x16+0+$((CLIENT_H - 16))"
import -window "$YOZ_WINDOW" -crop "$stopped_cells" +repage "$WORK/before.ppm"
yoz_key F5
sleep 3
import -window "$YOZ_WINDOW" -crop "$stopped_cells" +repage "$WORK/building.ppm"
cmp -s "$WORK/building.ppm" "$WORK/before.ppm" && { yoz_shot "$WORK/building.png"; fail "the status line did not show the build while the tool ran"; }
xdotool key Escape
start=$EPOCHREALTIME
stopped=""
for _ in $(seq 30); do
  import -window "$YOZ_WINDOW" -crop "$stopped_cells" +repage "$WORK/after.ppm"
  if ! cmp -s "$WORK/after.ppm" "$WORK/before.ppm" && ! cmp -s "$WORK/after.ppm" "$WORK/building.ppm"; then
    stopped=$EPOCHREALTIME
    break
  fi
done
[ -n "$stopped" ] || { yoz_window_shot "$WORK/after.png"; fail "nothing showed on the status line after Esc"; }
took=$(awk -v a="$start" -v b="$stopped" 'BEGIN { print b - a }')
awk -v t="$took" 'BEGIN { exit !(t < 1.0) }' || fail "the editor took $took s to answer Esc"
echo "Esc answered in $took s"
yoz_type "Z"
yoz_wait_title "Yoz - *a.c"
[ -f "$WORK/marker.txt" ] && fail "a program was started after a stopped build"
yoz_close || true
echo "F5 exit code, F8 and Esc during a build as expected"
