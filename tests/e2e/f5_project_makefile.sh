#!/usr/bin/env bash
# F5 on a file without an in-line makefile beside a folder's `makefile`: a
# stand-in nmake.exe (the tests' child program) is run in that folder
# (its arguments land in a relative file there) and prints an error that
# names the header b.h; Enter opens b.h at that line (a typed marker,
# saved, shows where), and F2 goes back to a.c.
. "$(dirname "$0")/lib.bash"

child=$(dirname "$YOZ_EXE")/yoz_test_child.exe
[ -f "$child" ] || fail "no $child"
project="$WORK/proj dir"
mkdir -p "$WORK/bin" "$project"
cp "$child" "$WORK/bin/nmake.exe"
printf '%s\n' 'args:nmake.args' 'out:b.h(2) : error C2065: x : undeclared identifier\r\n' \
  'err:NMAKE : fatal error U1077\r\nStop.\r\n' >"$WORK/bin/nmake.script"
export WINEPATH="$(windows_path "$WORK/bin")"
printf '#include "b.h"\r\nint main() { return f(); }\r\n' >"$project/a.c"
printf 'int f()\r\n  { return x; }\r\n' >"$project/b.h"
printf 'a.exe: a.c b.h\r\n\tcl a.c\r\n' >"$project/makefile"

yoz_start "$(windows_path "$project/a.c")"
yoz_wait_title "Yoz - a.c"
yoz_key F5
yoz_wait_colour 00AAAA
[ -f "$project/nmake.args" ] || fail "nmake.exe did not run in the makefile's folder"
expect_bytes "$project/nmake.args" '/s\n/nologo\n'
yoz_key Return
yoz_wait_title "Yoz - b.h"
yoz_type "X"
yoz_wait_title "Yoz - *b.h"
yoz_menu s
yoz_wait_title "Yoz - b.h"
expect_bytes "$project/b.h" 'int f()\r\n  X{ return x; }\r\n'
yoz_key F2
yoz_wait_title "Yoz - a.c"
yoz_close || true
echo "F5 with the folder's makefile, and its message opened b.h at the line"
