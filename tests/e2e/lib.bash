# Helpers for the end-to-end scripts; the contract is at the top of
# tests/win32/run.sh. Source this file: `. "$(dirname "$0")/lib.bash"`.
set -euo pipefail
: "${YOZ_EXE:?}" "${WINEPREFIX:?}" "${DISPLAY:?}" "${WORK:?}"
export WINEDEBUG=-all
# Wine reads the program's arguments in the locale's character set.
export LC_ALL=C.UTF-8

YOZ_PID=""
YOZ_WINDOW=""

. "$(dirname "${BASH_SOURCE[0]}")/../x_display.bash"

# The roaming application-data folder of the prefix.
roaming_folder() { echo "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming"; }

# Every script starts as if no file had been edited before: the prefix is
# shared, and a place kept by an earlier run would move the Cursor.
rm -f "$(roaming_folder)/Yoz/positions.txt"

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


# yoz_key KEY...: presses keys (xdotool names: Return, ctrl+c, alt+f, F4).
yoz_key() { xdotool key --delay 60 "$@"; }
# yoz_type TEXT: types text.
yoz_type() { xdotool type --delay 60 "$1"; }

# yoz_shot PATH: a screenshot of the whole screen as PNG.
yoz_shot() { import -window root "$1"; }

# ---- The window's pixels and the pointer ----------------------------------
# Without a window manager Wine's X window of the editor is its client area,
# so X window pixels are client pixels.

# yoz_client: sets CLIENT_X, CLIENT_Y (the client area's screen position),
# CLIENT_W and CLIENT_H (its size).
yoz_client() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$YOZ_WINDOW")"
  CLIENT_X=$X CLIENT_Y=$Y CLIENT_W=$WIDTH CLIENT_H=$HEIGHT
}

# yoz_window_shot PATH: the client area as PNG.
yoz_window_shot() { import -window "$YOZ_WINDOW" "$1"; }

# yoz_pixel PNG X Y [X Y ...]: the colours of pixels, as RRGGBB, one a line.
yoz_pixel() {
  local image=$1 format=""
  shift
  while [ $# -ge 2 ]; do
    format+="%[hex:u.p{$1,$2}]\n"
    shift 2
  done
  convert "$image" -format "$format" info:
}

# yoz_shows RRGGBB: true when some pixel of the client area has that colour.
yoz_shows() {
  local shot=$WORK/.probe.png
  yoz_window_shot "$shot"
  [ "$(convert "$shot" -fill black +opaque "#$1" -format '%[fx:maxima>0]' info:)" = 1 ]
}

# yoz_wait_colour RRGGBB: waits up to 10 s for the window to show a pixel
# of that colour.
yoz_wait_colour() {
  for _ in $(seq 50); do
    yoz_shows "$1" && return 0
    sleep 0.2
  done
  fail "the window never showed colour #$1"
}

# yoz_wait_pixel X Y RRGGBB: waits up to 10 s for client pixel X, Y to
# have that colour.
yoz_wait_pixel() {
  local shot=$WORK/.probe.png
  for _ in $(seq 50); do
    yoz_window_shot "$shot"
    [ "$(yoz_pixel "$shot" "$1" "$2")" = "$3" ] && return 0
    sleep 0.2
  done
  fail "pixel $1,$2 is #$(yoz_pixel "$shot" "$1" "$2"), expected #$3"
}

# yoz_wait_still CROP SECONDS: waits up to 20 s until the part CROP (an
# ImageMagick geometry WxH+X+Y; leave out the blinking cursor) of the
# client area has not changed for SECONDS. A glide of the view ends with
# steps smaller than a pixel, one a turn of up to 128 ms, so its last
# pixel can come more than a second after the one before.
yoz_wait_still() {
  local part=$WORK/.still.ppm before=$WORK/.still-before.ppm
  local start=$SECONDS changed=$EPOCHREALTIME
  import -window "$YOZ_WINDOW" -crop "$1" +repage "$before"
  while [ $((SECONDS - start)) -lt 20 ]; do
    sleep 0.1
    import -window "$YOZ_WINDOW" -crop "$1" +repage "$part"
    if ! cmp -s "$before" "$part"; then
      changed=$EPOCHREALTIME
      cp "$part" "$before"
    elif awk -v a="$changed" -v b="$EPOCHREALTIME" -v s="$2" 'BEGIN { exit !(b - a >= s) }'; then
      return 0
    fi
  done
  fail "the window kept changing"
}

# yoz_pointer_to X Y: puts the system pointer on client pixel X, Y.
yoz_pointer_to() { xdotool mousemove $((CLIENT_X + $1)) $((CLIENT_Y + $2)); }

# yoz_pointer: the system pointer's client pixel, as "X Y".
yoz_pointer() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  echo "$((X - CLIENT_X)) $((Y - CLIENT_Y))"
}

# ---- The file menu and the system's dialogs -------------------------------

# yoz_menu KEY: opens the file menu (Alt+F), waits until it is drawn (its
# cyan box) and presses KEY.
yoz_menu() {
  yoz_key alt+f
  yoz_wait_colour 00AAAA
  yoz_key "$1"
}

# window_count PATTERN: how many windows have a name matching PATTERN.
window_count() { xdotool search --name "$1" 2>/dev/null | wc -l; }

# wait_windows PATTERN COUNT: waits up to 15 s until exactly COUNT windows
# have a name matching PATTERN (a dialog, then a question over it).
wait_windows() {
  for _ in $(seq 75); do
    # A moment for the new window to take the keyboard focus.
    [ "$(window_count "$1")" -eq "$2" ] && { sleep 0.3; return 0; }
    sleep 0.2
  done
  fail "$(window_count "$1") windows named '$1', expected $2"
}

# expect_bytes FILE FORMAT: FILE holds exactly the bytes that printf makes
# of FORMAT.
expect_bytes() {
  [ -f "$1" ] || fail "$1 does not exist"
  if ! cmp -s "$1" <(printf "$2"); then
    echo "expected:" >&2
    printf "$2" | od -c >&2
    echo "found:" >&2
    od -c "$1" >&2
    fail "$1 differs"
  fi
}

# expect_settings INI: the settings file holds the default placement
# (nothing in these tests moves the window).
expect_settings() {
  [ -f "$1" ] || fail "no $1"
  cat "$1"
  local line
  for line in wndx=20 wndy=20 wndw=800 wndh=600 maxi=1; do
    grep -q "^$line"$'\r'"\?$" "$1" || fail "$line missing from $(basename "$1")"
  done
}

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
