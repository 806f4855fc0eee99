#!/usr/bin/env bash
# Ctrl+S in the Linux program replaces the file by a new one (a rename),
# which takes the old file's extended attribute and access list with it.
. "$(dirname "$0")/lib.bash"

settings
printf 'one\n' >"$WORK/t.txt"
setfattr -n user.tag -v reviewed "$WORK/t.txt" && setfacl -m u:nobody:rw "$WORK/t.txt" || {
  echo "this file system takes no user attributes or access lists: nothing to check"
  exit 0
}
acl=$(getfacl -cp "$WORK/t.txt")
before=$(stat -c %i "$WORK/t.txt")
yoz_start t.txt
yoz_wait_title "Yoz - t.txt"
yoz_type "zz"
yoz_wait_title "Yoz - *t.txt"
yoz_key ctrl+s
yoz_wait_title "Yoz - t.txt"
cmp -s "$WORK/t.txt" <(printf 'zzone\n') || fail "the saved text is not the edited one: $(od -c "$WORK/t.txt")"
[ "$(stat -c %i "$WORK/t.txt")" != "$before" ] || fail "the file was not replaced by a new one"
[ "$(getfattr --absolute-names --only-values -n user.tag "$WORK/t.txt")" = reviewed ] || fail "user.tag was lost"
[ "$(getfacl -cp "$WORK/t.txt")" = "$acl" ] || fail "the access list changed: $(getfacl -cp "$WORK/t.txt")"
yoz_key alt+f
sleep 0.5
yoz_key x
yoz_wait_exit
echo "a save keeps the file's extended attribute and access list"
