# What the two X test harnesses share: the Windows program's under Wine
# (tests/win32/run.sh, tests/e2e/lib.bash) and the Linux program's
# (tests/linux/run.sh, tests/linux/lib.bash). Source it.

# start_display: when no DISPLAY is given, starts Xvfb (1280 x 1024, no
# window manager) and exports DISPLAY; xvfb_pid is its process then, else
# empty. Returns 1 when Xvfb does not start.
start_display() {
  xvfb_pid=""
  [ -n "${DISPLAY:-}" ] && return 0
  local fifo number
  fifo=$(mktemp -u) && mkfifo "$fifo"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 15 number <"$fifo" || { echo "Xvfb did not start"; return 1; }
  rm -f "$fifo"
  export DISPLAY=:$number
}

# fail MESSAGE: ends the script as failed.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# yoz_title: the title of the window YOZ_WINDOW.
yoz_title() { xdotool getwindowname "$YOZ_WINDOW"; }

# yoz_wait_title TEXT: waits up to 10 s for the title to read TEXT.
yoz_wait_title() {
  for _ in $(seq 50); do
    [ "$(yoz_title)" = "$1" ] && return 0
    sleep 0.2
  done
  fail "title is '$(yoz_title)', expected '$1'"
}
