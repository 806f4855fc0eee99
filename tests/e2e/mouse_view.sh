#!/usr/bin/env bash
# The mouse through Wine's raw input: a right-button drag moves the cursor
# with the pointer (1/8 cell a count) and glides the view until the pointer
# is centred, in fractions of a line; on release the system pointer comes
# back where the red cell was. The wheel glides the view three lines a notch;
# a right click puts the cursor under the pointer in the scrolled view. A
# left-button drag highlights and a right press during it makes the
# highlight a column block. Checked by what typing and saving then write,
# by the pointer's place and by the window's pixels.
. "$(dirname "$0")/lib.bash"

file=$WORK/lines.txt
for i in $(seq 200); do printf 'line %03d\r\n' "$i"; done >"$file"

yoz_start "$(windows_path "$file")"
yoz_wait_title "Yoz - lines.txt"
yoz_client
echo "client area ${CLIENT_W}x$CLIENT_H at $CLIENT_X,$CLIENT_Y"
columns=$((CLIENT_W / 9 + 1)) rows=$((CLIENT_H / 16 + 1))
[ "$rows" -ge 16 ] && [ "$rows" -le 120 ] || fail "unexpected client size"

# cell_y L V: where document line L's cells start in the window for view
# line V (1/256 line).
cell_y() { echo $(((($1 - ($2 >> 8)) * 16) - ((16 * ($2 & 255)) >> 8))); }

# The rows of the text strip (columns 0-7, without the first line where
# the cursor starts) that hold ink, modulo 16: where the glyphs sit in the
# 16-pixel rows, which the view's fraction of a line shifts.
ink_phase() {
  local strip=$WORK/strip.png
  yoz_window_shot "$strip"
  convert "$strip" -crop "72x$((CLIENT_H - 16))+0+16" +repage -scale "1x$((CLIENT_H - 16))!" -depth 8 txt:- |
    awk -F'[,:() ]+' 'NR > 1 && $4 + $5 + $6 > 0 { print $2 % 16 }' | sort -nu | tr '\n' ' '
}
# The phase for view line V, from the phase at a whole line.
view_phase() {
  local shift=$(((16 * ($1 & 255)) >> 8)) r
  for r in $whole_line_phase; do echo $(((r - shift + 16) % 16)); done | sort -nu | tr '\n' ' '
}
# wait_view V: waits for the view to come to rest, then checks that the
# text sits as view line V (in 1/256 line) puts it.
wait_view() {
  local want phase
  yoz_wait_still "72x$((CLIENT_H - 16))+0+16" 2
  want=$(view_phase "$1")
  phase=$(ink_phase)
  [ "$phase" = "$want" ] || fail "text rows at phase '$phase', expected '$want' for view line $1/256"
}

# ---- Right-button drag ----------------------------------------------------
# The pointer at pixel 184, 164: column 5233/256 (cell 20), line 2624/256
# (cell 10 and a quarter). The drag: `drop` moves of 2 and 8 counts, so
# `drop` lines down and drop/4 columns right, at most 32 counts a turn.
yoz_pointer_to 184 164
yoz_wait_pixel 188 168 AA0000
whole_line_phase=$(ink_phase)
drop=$((rows / 2 + 10))
drag=(mousedown 3 sleep 0.3)
for _ in $(seq "$drop"); do drag+=(mousemove_relative -- 2 8 sleep 0.04); done
xdotool "${drag[@]}"
# The pointer's document place, the cursor under it and the view that
# centres it (the column stays 0 while the pointer is left of the middle).
doc_column=$((5233 + drop * 64)) doc_line=$((2624 + drop * 256))
view=$((doc_line - rows * 128))
line=$((doc_line >> 8)) column=$((doc_column >> 8))
[ $((doc_column + 1024)) -lt $((columns * 128)) ] || fail "the window is too narrow for these drags"
# The view comes to rest a fraction of a line down: the glyphs sit higher
# in their rows by the fraction's pixels.
[ $((view & 255)) -ne 0 ] || fail "the drag was meant to end between two lines"
wait_view "$view"
# While the button is held the system pointer stays frozen where it was.
[ "$(yoz_pointer)" = "184 164" ] || fail "the pointer moved to $(yoz_pointer) during the drag"
xdotool mouseup 3
yoz_shot "$WORK/after-right-drag.png"

# On release the system pointer reappears at the red cell, in the middle.
expected_pointer="$(((doc_column * 9) >> 8)) $((rows * 8))"
for _ in $(seq 50); do
  [ "$(yoz_pointer)" = "$expected_pointer" ] && break
  sleep 0.2
done
[ "$(yoz_pointer)" = "$expected_pointer" ] || fail "pointer at $(yoz_pointer), expected $expected_pointer"
yoz_type "#"

# ---- The wheel and a right click ------------------------------------------
# The program reads the system pointer at pixel x as column x * 256 / 9 and
# puts it back at pixel (column * 9) >> 8; lines are 16 pixels.
to_column() { echo $(($1 * 256 / 9)); }
to_x() { echo $((($1 * 9) >> 8)); }
pointer_column=$(to_column "$(to_x "$doc_column")") pointer_line=$((rows * 128))
# Two notches towards the user: the view glides six lines down. A right
# click once it has come to rest puts the cursor under the pointer in the
# scrolled view (held for a moment: a press and release in one turn are
# never seen held).
xdotool click --delay 100 --repeat 2 5
wheel_view=$((view + 1536))
wait_view "$wheel_view"
xdotool mousedown 3 sleep 0.3 mouseup 3
wheel_line=$(((wheel_view + pointer_line) >> 8)) wheel_column=$((pointer_column >> 8))
yoz_type "%"

# ---- Left-button drag with a right press: a column block -------------------
# Pressed where the click left the pointer, then 24 counts right and 18
# down: 3 columns and 2.25 lines; the view glides 2.25 lines to keep the
# pointer centred.
pointer_column=$(to_column "$(to_x "$pointer_column")")
xdotool mousedown 1 sleep 0.3 mousemove_relative -- 8 6 sleep 0.1 mousemove_relative -- 8 6 \
  sleep 0.1 mousemove_relative -- 8 6 sleep 0.3 mousedown 3 sleep 0.3 mouseup 3
block_view=$((wheel_view + 576))
top=$wheel_line bottom=$(((block_view + pointer_line) >> 8))
left=$((pointer_column >> 8)) right=$(((pointer_column + 768) >> 8))
red_column=$(($(to_column "$(to_x $((pointer_column + 768)))") >> 8))
wait_view "$block_view"
xdotool sleep 0.2 mouseup 1
sleep 0.5
yoz_window_shot "$WORK/block.png"
# Grey cells in the block's rectangle, none around it, the red cell of the
# pointer at its end; each cell sampled in its blank ninth pixel column,
# half-way down.
cells=() expected=() pixels=()
for l in $(seq $((top - 1)) $((bottom + 1))); do
  for c in $(seq $((left - 1)) $((right + 1))); do
    colour=000000
    [ "$l" -ge "$top" ] && [ "$l" -le "$bottom" ] && [ "$c" -ge "$left" ] && [ "$c" -le "$right" ] && colour=AAAAAA
    [ "$l" -eq "$bottom" ] && [ "$c" -eq "$red_column" ] && colour=AA0000
    cells+=("line $l column $c") expected+=("$colour")
    pixels+=($((c * 9 + 8)) $(($(cell_y "$l" "$block_view") + 8)))
  done
done
mapfile -t found < <(yoz_pixel "$WORK/block.png" "${pixels[@]}")
for i in "${!cells[@]}"; do
  [ "${found[i]:-}" = "${expected[i]}" ] || fail "cell ${cells[i]} is #${found[i]:-}, expected #${expected[i]}"
done

# ---- What the typing landed on ---------------------------------------------
yoz_menu s
yoz_wait_title "Yoz - lines.txt"
expected=$WORK/expected.txt
for i in $(seq 200); do
  text=$(printf 'line %03d' "$i")
  [ "$i" -eq $((line + 1)) ] && text=$(printf '%-*s#' "$column" "$text")
  [ "$i" -eq $((wheel_line + 1)) ] && text=$(printf '%-*s%%' "$wheel_column" "$text")
  printf '%s\r\n' "$text"
done >"$expected"
cmp -s "$file" "$expected" || {
  diff <(tr -d '\r' <"$expected") <(tr -d '\r' <"$file") >&2 || true
  fail "the saved file differs: the drag, the wheel or the click left the cursor elsewhere"
}

status=0
yoz_close || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "right drag to line $line column $column, view $view; wheel to $wheel_view, click on line $wheel_line;" \
  "column block lines $top-$bottom columns $left-$right"
