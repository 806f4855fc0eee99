#!/usr/bin/env bash
# F5 in build/linux/yoz under Xvfb with the machine's GNU make and gcc: a
# file with an error shows gcc's messages, Enter lands on the line and
# column of the first, and once fixed the program runs in the terminal (a
# stand-in x-terminal-emulator on the PATH that records what it was asked
# to run and runs it with Enter typed). Then the same for a .java file when
# a JDK is installed. No child of the editor is left behind.
. "$(dirname "$0")/lib.bash"

command -v make >/dev/null && command -v cc >/dev/null || fail "GNU make and cc are needed"
settings
ran=$WORK/terminal.out
asked=$WORK/terminal.args
mkdir -p "$WORK/bin"
{
  echo '#!/bin/sh'
  echo "for a in \"\$@\"; do printf '%s\\n' \"\$a\"; done >'$asked'"
  echo '[ "$1" = -e ] && shift'
  echo "printf '\\n' | \"\$@\" >'$ran' 2>&1"
} >"$WORK/bin/x-terminal-emulator"
chmod +x "$WORK/bin/x-terminal-emulator"
export PATH="$WORK/bin:$PATH"
unset TERMINAL

# wait_ran: waits up to 20 s for the terminal to have run its program.
wait_ran() {
  for _ in $(seq 100); do
    grep -q 'Press Enter' "$ran" 2>/dev/null && return 0
    sleep 0.2
  done
  fail "the terminal did not run the program: $(cat "$WORK/yoz.out")"
}

# no_children: the editor has no child left, not even one that ended
# unwaited.
no_children() {
  sleep 0.5
  local children
  children=$(ps -o pid=,stat=,comm= --ppid "$YOZ_PID" || true)
  [ -z "$children" ] || fail "children left behind: $children"
}

# line N FILE: line N of FILE without its line end.
line() { sed -n "$1p" "$2" | tr -d '\r'; }

# The editor (and so the tools) work in a folder whose name has a space.
mkdir -p "$WORK/my dir"
WORK="$WORK/my dir"
printf '%s\n' '#if 0 //$ make -f a.c' 'a: a.c; cc a.c -o a' 'ifeq (0,1)' '#endif' '#include <stdio.h>' \
  'int main(void) {' '  int y = 1 +;' '  printf("hi from %d\n", y);' '  return 0;' '}' '#if 0' 'endif' '#endif' \
  >"$WORK/a.c"
yoz_start a.c
yoz_wait_title "Yoz - a.c"
yoz_key F5
sleep 3
# The panel's first message is gcc's a.c:7:14: Enter puts the Cursor on
# the ';', where the missing operand goes.
yoz_key Return
sleep 0.3
yoz_type "2"
yoz_key F5
wait_ran
[ "$(line 7 "$WORK/a.c")" = '  int y = 1 +2;' ] || { cat "$WORK/a.c"; fail "Enter did not land on gcc's line and column"; }
[ "$(cat "$ran")" = "$(printf 'hi from 3\n\n(exit code 0) Press Enter to close this window.')" ] ||
  fail "the terminal ran: $(cat "$ran")"
[ "$(line 1 "$asked")" = -e ] && [ "$(line 5 "$asked")" = "$WORK/a" ] || fail "the terminal was asked: $(cat "$asked")"
no_children

if command -v javac >/dev/null && command -v java >/dev/null; then
  rm -f "$ran"
  printf 'class Hello {\n  public static void main(String[] a) {\n    System.out.println("hi from java")\n  }\n}\n' \
    >"$WORK/Hello.java"
  kill "$YOZ_PID"
  wait "$YOZ_PID" 2>/dev/null || true
  YOZ_PID=""
  yoz_start Hello.java
  yoz_wait_title "Yoz - Hello.java"
  yoz_key F5
  sleep 5
  # javac's message names line 3: Enter goes there, End to its end.
  yoz_key Return End
  yoz_type ";"
  yoz_key F5
  wait_ran
  [ "$(cat "$ran")" = "$(printf 'hi from java\n\n(exit code 0) Press Enter to close this window.')" ] ||
    fail "the terminal ran: $(cat "$ran")"
  [ "$(line 3 "$WORK/Hello.java")" = '    System.out.println("hi from java");' ] ||
    fail "Enter did not land on javac's line"
  no_children
else
  echo "note: no JDK (javac, java) on the PATH: the Java case was not run"
fi
echo "gcc's and javac's messages followed, the programs ran in the terminal"
