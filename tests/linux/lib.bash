# Helpers for the Linux program's end-to-end scripts (tests/linux/*.sh, run
# by tests/linux/run.sh). Exported to each script: YOZ (build/linux/yoz),
# YOZ_HEADLESS (the headless driver), DISPLAY (Xvfb without a window
# manager) and WORK (a fresh empty folder). Source this file.
set -euo pipefail
: "${YOZ:?}" "${YOZ_HEADLESS:?}" "${DISPLAY:?}" "${WORK:?}"
export LC_ALL=C.UTF-8
# The settings (and recovery copies) of these runs stay in WORK.
export XDG_CONFIG_HOME=$WORK/config

YOZ_PID=""
YOZ_WINDOW=""

. "$(dirname "${BASH_SOURCE[0]}")/../x_display.bash"

# settings LINE...: a yoz.ini for the next start: a normal 800 x 600 window
# at the screen's corner, at scale 1, then the lines given.
settings() {
  mkdir -p "$XDG_CONFIG_HOME/Yoz"
  printf '[yoz]\nwndx=0\nwndy=0\nwndw=800\nwndh=600\nmaxi=0\nScale=1\n' >"$XDG_CONFIG_HOME/Yoz/yoz.ini"
  local line
  for line in "$@"; do printf '%s\n' "$line" >>"$XDG_CONFIG_HOME/Yoz/yoz.ini"; done
}

# yoz_start ARG...: starts the program in WORK, waits up to 20 s for its
# own window (the process and the name must both match) and puts the
# pointer outside it. A start that finds no display is made once more,
# saying so: under load the virtual display has now and then refused the
# program's connection.
yoz_start() {
  local attempt
  for attempt in 1 2; do
    (cd "$WORK" && exec "$YOZ" "$@") >>"$WORK/yoz.out" 2>&1 &
    YOZ_PID=$!
    YOZ_WINDOW=""
    for _ in $(seq 100); do
      YOZ_WINDOW=$(xdotool search --all --pid "$YOZ_PID" --name '^Yoz' 2>/dev/null | head -n 1 || true)
      [ -n "$YOZ_WINDOW" ] && break
      kill -0 "$YOZ_PID" 2>/dev/null || break
      sleep 0.2
    done
    [ -n "$YOZ_WINDOW" ] && break
    wait "$YOZ_PID" 2>/dev/null || true
    if [ "$attempt" = 1 ] && grep -q "no display" "$WORK/yoz.out"; then
      echo "note: the program found no display; starting it once more" >&2
      continue
    fi
    fail "no Yoz window appeared: $(cat "$WORK/yoz.out")"
  done
  # The first window may still be replaced while the program sets up its
  # drawing (a slow start shows it): the one standing after a moment counts.
  sleep 0.5
  YOZ_WINDOW=$(xdotool search --all --pid "$YOZ_PID" --name '^Yoz' 2>/dev/null | tail -n 1 || true)
  [ -n "$YOZ_WINDOW" ] || fail "the Yoz window went away: $(cat "$WORK/yoz.out")"
  xdotool mousemove 1200 1000
  # Keys go to the window with the focus; without a window manager it is
  # given here.
  xdotool windowfocus --sync "$YOZ_WINDOW" 2>/dev/null || true
  sleep 0.3
}


yoz_key() { xdotool key --delay 80 "$@"; }
yoz_type() { xdotool type --delay 80 "$1"; }

# yoz_window_shot PATH: the window's pixels as PNG.
yoz_window_shot() { import -window "$YOZ_WINDOW" "$1"; }

# yoz_wait_exit: waits up to 20 s for the program to end; its exit status.
yoz_wait_exit() {
  for _ in $(seq 100); do
    if ! kill -0 "$YOZ_PID" 2>/dev/null; then
      local status=0
      wait "$YOZ_PID" || status=$?
      YOZ_PID=""
      return "$status"
    fi
    sleep 0.2
  done
  fail "yoz did not end"
}

# headless FILE SCRIPT: runs the headless driver at 800 x 600 on FILE with
# the script given as text.
headless() {
  printf '%s\n' "$2" | "$YOZ_HEADLESS" --size 800x600 "$1"
}

# expect_same_file A B: the two files hold the same bytes.
expect_same_file() {
  cmp -s "$1" "$2" || {
    od -c "$1" >&2
    od -c "$2" >&2
    fail "$1 and $2 differ"
  }
}

# A program left running by a failed script is ended with it.
trap '[ -n "$YOZ_PID" ] && kill "$YOZ_PID" 2>/dev/null; true' EXIT
