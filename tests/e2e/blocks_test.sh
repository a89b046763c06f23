#!/usr/bin/env bash
# Blocks, the mouse and the help box in a real terminal: marking with
# Shift-arrows and pasting with Shift-Ins, a mouse drag that marks a block,
# a click on the scroll-bar arrow, and F1 showing the help box and PgDn
# paging it. The editor's window fills the screen: text line 1 is on row 3
# from column 2, the down arrow at row 23, column 80.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

drive="$E2E_TMP/c"
mkdir -p "$drive/KS"
cp "$E2E_BUILD/kseditor" "$drive/KS/KSEDITOR"

start_editor() {
  e2e_start "cd '$drive' && KS_DRIVES='C=$drive' ./KS/KSEDITOR $1; echo \"EDITOR ENDED \$?\"; sleep 60"
}
# SGR mouse reports: press, drag with the left button, release.
press() { e2e_type $'\e'"[<0;$2;$1M"; sleep 0.3; }
drag() { e2e_type $'\e'"[<32;$2;$1M"; sleep 0.3; }
release() { e2e_type $'\e'"[<0;$2;$1m"; sleep 0.3; }
# A quick click: released well before the arrows repeat (0.3 s).
click() { e2e_type $'\e'"[<0;$2;$1M"; sleep 0.05; e2e_type $'\e'"[<0;$2;$1m"; }
# Saves with F7 and "Save with backup and quit", and waits for the end.
save_and_quit() {
  e2e_keys F7
  e2e_wait_for "FILE COMMANDS" || e2e_fail "F7 did not open the file menu"
  e2e_type "b"
  e2e_wait_for "EDITOR ENDED 0" || e2e_fail "the editor did not end"
}
# Keys one at a time, so that each is read on its own.
keys() {
  local k
  for k in "$@"; do
    e2e_keys "$k"
    sleep 0.1
  done
}

# --- 1. Shift-Right marks a column block, End captures it, Shift-Ins pastes --
printf 'alpha beta gamma\r\nsecond line here\r\nthird line\r\n' > "$drive/T.TXT"
start_editor T.TXT
e2e_wait_for "alpha beta gamma" || e2e_fail "T.TXT not shown"
keys S-Right S-Right S-Right S-Right S-Right End Down Down Home S-IC
e2e_wait_for "alphathird line" || e2e_fail "Shift-Ins did not paste the marked block"
# Shift-Down then Shift-Right: a stream block over two lines; Del cuts it.
keys Up Up Home Right Right S-Down S-Right Delete
e2e_wait_for "alond line here" || e2e_fail "Del did not cut the stream block"
save_and_quit
printf 'alond line here\r\nalphathird line\r\n' | cmp -s - "$drive/T.TXT" ||
  e2e_fail "T.TXT differs: $(od -c "$drive/T.TXT")"

# --- 2. A mouse drag marks a block; the next paste inserts it ----------------
printf 'one two three\r\nfour five six\r\n' > "$drive/M.TXT"
start_editor M.TXT
e2e_wait_for "four five six" || e2e_fail "M.TXT not shown"
press 4 7      # line 2, column 6: "five"
drag 4 9
drag 4 11      # the cursor at column 10: columns 6-9 marked
release 4 11
keys End S-IC
e2e_wait_for "four five sixfive" || e2e_fail "the block marked with the mouse was not pasted"
save_and_quit
printf 'one two three\r\nfour five sixfive\r\n' | cmp -s - "$drive/M.TXT" ||
  e2e_fail "M.TXT differs: $(od -c "$drive/M.TXT")"

# --- 3. A click on the down arrow scrolls one line ---------------------------
: > "$drive/L.TXT"
for i in $(seq 1 60); do printf 'numbered line %s\r\n' "$i" >> "$drive/L.TXT"; done
start_editor L.TXT
e2e_wait_for "numbered line 21" || e2e_fail "L.TXT not shown"
first_row() { e2e_capture | sed -n 3p | grep -qF "numbered line $1 "; }
e2e_check "line 1 on the first text row" first_row 1
click 23 80
e2e_wait_for "numbered line 22" || e2e_fail "the down arrow did not scroll"
e2e_check "line 2 on the first text row" first_row 2

# --- 4. F1 shows the help box, PgDn pages it, Esc closes it ------------------
e2e_keys F1
e2e_wait_for "[ Help ]" || e2e_fail "F1 did not show the help box"
e2e_wait_for "Home/End - Move cursor to start/end of line" || e2e_fail "the first help page is not shown"
e2e_keys PageDown
e2e_wait_for "Use the Shift-Cursor keys to begin a block operation." || e2e_fail "PgDn did not page the help"
e2e_wait_gone "Home/End - Move cursor" || e2e_fail "the first page stayed"
e2e_keys Escape
e2e_wait_gone "[ Help ]" || e2e_fail "Esc did not close the help box"
e2e_wait_for "numbered line 5" || e2e_fail "the text under the help box was not put back"
e2e_keys F7
e2e_wait_for "FILE COMMANDS" || e2e_fail "F7 did not open the file menu"
e2e_type "q"
e2e_wait_for "EDITOR ENDED 0" || e2e_fail "the editor did not end"

e2e_pass
