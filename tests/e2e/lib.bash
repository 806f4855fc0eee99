# Helpers for the end-to-end scripts; the contract is at the top of
# tests/win32/run.sh. Source this file: `. "$(dirname "$0")/lib.bash"`.
set -euo pipefail
: "${YOZ_EXE:?}" "${WINEPREFIX:?}" "${DISPLAY:?}" "${WORK:?}"
export WINEDEBUG=-all
# Wine reads the program's arguments in the locale's character set.
export LC_ALL=C.UTF-8

YOZ_PID=""
YOZ_WINDOW=""

# fail MESSAGE: ends the script as failed.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The roaming application-data folder of the prefix.
roaming_folder() { echo "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming"; }

# windows_path PATH: the Windows form (Z:\...) of a Linux path.
windows_path() { winepath -w "$1" 2>/dev/null; }

# yoz_start [EXE] ARG...: starts yoz.exe (or EXE when the first argument
# ends in .exe) in $WORK and waits up to 30 s for its window.
yoz_start() {
  local exe=$YOZ_EXE
  if [ $# -gt 0 ] && [[ $1 == *.exe ]]; then exe=$1; shift; fi
  (cd "$WORK" && exec wine "$exe" "$@") >>"$WORK/yoz.out" 2>&1 &
  YOZ_PID=$!
  for _ in $(seq 150); do
    YOZ_WINDOW=$(xdotool search --name '^Yoz' 2>/dev/null | head -n 1 || true)
    [ -n "$YOZ_WINDOW" ] && return 0
    sleep 0.2
  done
  fail "no Yoz window appeared"
}

# yoz_title: the window's title.
yoz_title() { xdotool getwindowname "$YOZ_WINDOW"; }

# yoz_wait_title TEXT: waits up to 10 s for the title to read TEXT.
yoz_wait_title() {
  for _ in $(seq 50); do
    [ "$(yoz_title)" = "$1" ] && return 0
    sleep 0.2
  done
  fail "title is '$(yoz_title)', expected '$1'"
}

# yoz_key KEY...: presses keys (xdotool names: Return, ctrl+c, alt+f, F4).
yoz_key() { xdotool key --delay 60 "$@"; }
# yoz_type TEXT: types text.
yoz_type() { xdotool type --delay 60 "$1"; }

# yoz_shot PATH: a screenshot of the whole screen as PNG.
yoz_shot() { import -window root "$1"; }

# yoz_close: closes the window as the system does (WM_CLOSE) and waits up
# to 20 s for the program to end; returns its exit status.
yoz_close() {
  wine taskkill /im "$(basename "$YOZ_EXE")" >/dev/null 2>&1 || true
  yoz_wait_exit
}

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
  fail "yoz.exe did not end"
}
