#!/usr/bin/env bash
# What the editor sends a real terminal key by key (lines moved with a scroll
# region, rows shifted with insert and delete character, the cursor saved and
# restored, colours switched only where they change) must leave exactly the
# screen that drawing everything anew leaves. After each group of keys the
# screen is read with its colours; then the window is resized away and back,
# which makes the editor draw the whole screen again, and the two must match.
# Run under three terminal descriptions, and on a window wider than 80 columns.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

drive="$E2E_TMP/c"
mkdir -p "$drive"
cp "$E2E_BUILD/kseditor" "$drive/KSEDITOR"
awk 'BEGIN { for (i = 1; i <= 300; i++) printf "line %03d echo set path call goto menu batch %d\r\n", i, i * 7 }' \
  >"$drive/TEXT.TXT"

# The screen as the terminal shows it, with colours and the cursor, the
# clock left out (it moves on by itself). Colour changes at the end of a
# line, after its last character, show nothing and are left out too.
screen_now() {
  e2e_capture -e | sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2} [ap]m/CLOCK/; s/(\x1b\[[0-9;]*m)+$//'
  e2e_var 'cursor #{cursor_x},#{cursor_y} shown #{cursor_flag}'
}

# The editor shows its screen once it has gone quiet.
settle() { sleep 0.5; }

# same_as_redrawn WHAT COLS ROWS: the screen now equals the screen drawn
# anew after a resize, on a window of COLS x ROWS.
same_as_redrawn() {
  settle
  screen_now >"$E2E_TMP/incremental"
  e2e_resize $(($2 + 7)) $(($3 + 3))
  settle
  e2e_resize "$2" "$3"
  settle
  screen_now >"$E2E_TMP/redrawn"
  diff "$E2E_TMP/incremental" "$E2E_TMP/redrawn" >&2 || e2e_fail "$TERM_NAME, $1: differs from the screen drawn anew"
}

repeat() {
  local n="$1"
  shift
  for _ in $(seq "$n"); do e2e_keys "$@"; done
}

for TERM_NAME in xterm-256color screen linux; do
  e2e_start "cd '$drive' && TERM=$TERM_NAME KS_DRIVES='C=$drive' ./KSEDITOR C:\\\\TEXT.TXT"
  e2e_wait_for "line 001" || e2e_fail "$TERM_NAME: the editor did not start"
  settle

  repeat 40 Down
  same_as_redrawn "down past the window" 80 25
  repeat 2 PageDown
  repeat 30 Up
  same_as_redrawn "up past the window" 80 25

  repeat 12 Right
  e2e_type "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789"
  same_as_redrawn "typing past the right edge" 80 25
  repeat 30 BSpace
  same_as_redrawn "deleting back" 80 25
  e2e_keys Home
  repeat 3 Enter
  e2e_keys C-y
  same_as_redrawn "lines split and deleted" 80 25

  # Wider than the picture: the cells right of it must stay untouched.
  e2e_resize 100 30
  settle
  repeat 8 Right
  e2e_type "wide window"
  repeat 25 Down
  repeat 5 BSpace
  same_as_redrawn "in a wider window" 100 30
  e2e_resize 80 25

  # Quit without saving: the menu's hot letter Q.
  e2e_keys F7
  settle
  e2e_type Q
  e2e_wait_exit 10 || e2e_fail "$TERM_NAME: the editor did not end"
done

e2e_pass
