#!/usr/bin/env bash
# A document that is not the whole file is never saved over by keys alone:
# Save asks for a name, the system's replace question may be answered Yes,
# and the editor's own question that follows, which says what the file would
# lose, takes Enter as No. Once for a file with bytes the editor cannot show,
# once for a file whose reads fail part-way (a FUSE file system seen through
# the Z: drive; skipped, with the reason, where FUSE cannot be mounted).
. "$(dirname "$0")/lib.bash"

save='^Save file\.\.\.$'
question='^Yoz$'  # a message box: the main window's title always has " - "

# save_over_refused: Alt+F S, Enter on the proposed name, Yes to the replace
# question of the dialog, Enter on the editor's question.
save_over_refused() {
  yoz_menu s
  wait_windows "$save" 1
  yoz_key Return
  wait_windows "$save" 2
  yoz_key y
  wait_windows "$save" 0
  wait_windows "$question" 1
  yoz_key Return
  wait_windows "$question" 0
}

# load_with_message PATH TITLE: starts the editor on PATH, closes the message
# its load shows (the window is still called "Yoz" then), and waits for the
# title.
load_with_message() {
  yoz_start "$(windows_path "$1")"
  wait_windows "$question" 2
  yoz_key Return
  wait_windows "$question" 0
  yoz_wait_title "$2"
}

printf 'a\0b\r\n' >"$WORK/bin.dat"
load_with_message "$WORK/bin.dat" "Yoz - bin.dat"
save_over_refused
sleep 0.5
expect_bytes "$WORK/bin.dat" 'a\0b\r\n'
yoz_close || true
echo "a file with bytes that cannot be shown keeps them"

fuse_reason=""
if [ ! -c /dev/fuse ]; then
  fuse_reason="no /dev/fuse"
elif ! /usr/bin/python3 -c 'import fusepy' 2>/dev/null; then
  fuse_reason="python3-fusepy is not installed"
fi
if [ -z "$fuse_reason" ]; then
  mkdir -p "$WORK/source" "$WORK/disk"
  head -c 450000 /dev/zero | tr '\0' 'x' | fold -w 70 | sed 's/$/\r/' >"$WORK/source/disk.txt"
  /usr/bin/python3 "$(dirname "$0")/failing_disk.py" "$WORK/source" "$WORK/disk" 131072 >"$WORK/fuse.log" 2>&1 &
  fuse_pid=$!
  trap 'fusermount3 -u "$WORK/disk" 2>/dev/null || true; kill $fuse_pid 2>/dev/null || true' EXIT
  for _ in $(seq 25); do
    [ -f "$WORK/disk/disk.txt" ] && break
    sleep 0.2
  done
  [ -f "$WORK/disk/disk.txt" ] || fuse_reason="the FUSE file system could not be mounted: $(tail -n 1 "$WORK/fuse.log")"
fi
if [ -n "$fuse_reason" ]; then
  echo "SKIPPED the failing disk: $fuse_reason"
  exit 0
fi
before=$(sha256sum <"$WORK/source/disk.txt")
load_with_message "$WORK/disk/disk.txt" "Yoz - disk.txt"
yoz_type "z"
yoz_wait_title "Yoz - *disk.txt"
save_over_refused
sleep 0.5
[ "$(sha256sum <"$WORK/source/disk.txt")" = "$before" ] || fail "the file behind the failing disk changed"
[ "$(yoz_title)" = "Yoz - *disk.txt" ] || fail "title '$(yoz_title)' after a refused save"
yoz_close || true
echo "a file whose reads fail part-way keeps its bytes"
