#!/usr/bin/env bash
# The program ended by a signal (as a session's end does) with a modified
# document runs the editor's shutdown: a recovery copy of the text (as a
# save writes it: with the file's own LF line ends) is kept in the settings
# folder and the placement is written.
. "$(dirname "$0")/lib.bash"

settings
printf 'one\n' >"$WORK/b.txt"
yoz_start b.txt
yoz_wait_title "Yoz - b.txt"
yoz_type "zz"
yoz_wait_title "Yoz - *b.txt"
kill -TERM "$YOZ_PID"
status=0
yoz_wait_exit || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
cmp -s "$WORK/b.txt" <(printf 'one\n') || fail "the file itself was changed"
copies=("$XDG_CONFIG_HOME"/Yoz/recovery/*-b.txt)
[ ${#copies[@]} -eq 1 ] && [ -f "${copies[0]}" ] || fail "no recovery copy: $(ls -R "$XDG_CONFIG_HOME")"
cmp -s "${copies[0]}" <(printf 'zzone\n') || {
  od -c "${copies[0]}"
  fail "the recovery copy is not the edited text"
}
grep -qx "maxi=0" "$XDG_CONFIG_HOME/Yoz/yoz.ini" || fail "the placement was not written"
echo "a signal keeps a recovery copy and the settings"
