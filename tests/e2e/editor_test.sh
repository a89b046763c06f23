#!/usr/bin/env bash
# The editor in a real terminal: start without a name and give one in the
# bad-name box, edit and save with a backup through F7 and the hot letter,
# open the menu with a right click, and "/L" handing "KS /L" to the shell;
# unsaved text kept when a signal or a closing terminal ends the editor.
# Every run ends with the terminal's modes put back.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

drive="$E2E_TMP/c"
mkdir -p "$drive/KS" "$drive/BAT" "$E2E_TMP/bin"
cp "$E2E_BUILD/kseditor" "$drive/KS/KSEDITOR"
editor="cd '$drive' && KS_DRIVES='C=$drive' ./KS/KSEDITOR"

# Runs the editor with ARGS; the pane lives on after it so that the modes
# it left behind can be read (a dead pane reports no cursor).
start_editor() {
  e2e_start "$editor $1; echo \"EDITOR ENDED \$?\"; sleep 60"
}

# Waits for the editor's end and checks its exit status.
wait_end() {
  e2e_wait_for "EDITOR ENDED" || e2e_fail "$1"
  e2e_check "exit status" e2e_wait_for "EDITOR ENDED 0" 1
}

# Modes a program may switch on and must switch off again: the alternate
# screen, mouse reporting, hidden cursor.
check_restored() {
  e2e_check "alternate screen left on" test "$(e2e_var '#{alternate_on}')" = 0
  e2e_check "mouse reporting left on" test "$(e2e_var '#{mouse_any_flag}')" = 0
  e2e_check "cursor left hidden" test "$(e2e_var '#{cursor_flag}')" = 1
}

# Waits for GO.BAT, types TEXT in front of its first line and sets
# editor_pid; WHEN names the step for the messages.
type_into_go_bat() {
  e2e_wait_for "REM @ECHO OFF" || e2e_fail "GO.BAT not loaded $2"
  e2e_type "$1"
  e2e_wait_for "$1REM @ECHO OFF" || e2e_fail "typing $2 did not show"
  editor_pid="$(pgrep -P "$(e2e_pane_pid)" -x KSEDITOR)"
  [ -n "$editor_pid" ] || e2e_fail "no editor process $2"
}

# --- 1. No name: the bad-name box takes one, then edit and save ---------------
start_editor ""
e2e_wait_for "Bad file name !!" || e2e_fail "no bad-name box without a name"
e2e_type "new.txt"
e2e_keys Enter
e2e_wait_for "C:\\NEW.TXT" || e2e_fail "the typed name is not edited"
e2e_type "hello"
e2e_keys Enter
e2e_type "world"
e2e_keys F7
e2e_wait_for "FILE COMMANDS" || e2e_fail "F7 did not open the file menu"
e2e_type "b"
wait_end "save with backup and quit did not end the editor"
printf 'hello\r\nworld\r\n' | cmp -s - "$drive/NEW.TXT" || e2e_fail "NEW.TXT differs: $(od -c "$drive/NEW.TXT")"
e2e_check "a new file gets no backup" test ! -e "$drive/NEW.BAK"
e2e_check "settings file written at first start" test -s "$drive/KS/KSEDITOR.INI"
check_restored

# --- 2. An existing file: type, save with backup, byte for byte --------------
printf '@ECHO OFF\r\nECHO Hi\r\n' > "$drive/BAT/GO.BAT"
start_editor "'c:\\bat\\go.bat'"
e2e_wait_for "C:\\BAT\\GO.BAT" || e2e_fail "GO.BAT not shown"
e2e_wait_for "ECHO Hi" || e2e_fail "the text of GO.BAT is not shown"
e2e_type "REM "
e2e_keys F7
e2e_wait_for "FILE COMMANDS" || e2e_fail "F7 did not open the file menu"
e2e_type "b"
wait_end "the editor did not end"
printf 'REM @ECHO OFF\r\nECHO Hi\r\n' | cmp -s - "$drive/BAT/GO.BAT" || e2e_fail "GO.BAT differs: $(od -c "$drive/BAT/GO.BAT")"
printf '@ECHO OFF\r\nECHO Hi\r\n' | cmp -s - "$drive/BAT/GO.BAK" || e2e_fail "GO.BAK differs"
check_restored

# --- 3. A right click and a key-bar click open the menu; Esc closes it; Q quits
start_editor "'C:\\BAT\\GO.BAT'"
e2e_wait_for "REM @ECHO OFF" || e2e_fail "GO.BAT not loaded"
e2e_raw 1b 5b 3c 32 3b 34 30 3b 31 30 4d   # ESC [ < 2 ; 40 ; 10 M: right press
sleep 0.2
e2e_raw 1b 5b 3c 32 3b 34 30 3b 31 30 6d   # ... m: release
e2e_wait_for "FILE COMMANDS" || e2e_fail "a right click did not open the file menu"
e2e_keys Escape
e2e_wait_gone "FILE COMMANDS" || e2e_fail "Esc did not close the file menu"
# A click on the key bar's F7 label, press and release sent in one piece.
e2e_tmux send-keys -t "$E2E_TARGET" -l -- $'\e[<0;55;25M\e[<0;55;25m'
e2e_wait_for "FILE COMMANDS" || e2e_fail "a quick click on the key bar's F7 did not open the file menu"
e2e_keys Escape
e2e_wait_gone "FILE COMMANDS" || e2e_fail "Esc did not close the file menu after the click"
e2e_type "x"
e2e_keys F7
e2e_wait_for "FILE COMMANDS" || e2e_fail "F7 did not open the file menu again"
e2e_type "q"
wait_end "Quit without saving did not end the editor"
printf 'REM @ECHO OFF\r\nECHO Hi\r\n' | cmp -s - "$drive/BAT/GO.BAT" || e2e_fail "quit without saving changed GO.BAT"
check_restored

# --- 3b. Keys typed before the editor starts are dropped ---------------------
e2e_start "sleep 1.5; $editor 'C:\\BAT\\GO.BAT'; echo \"EDITOR ENDED \$?\"; sleep 60"
sleep 0.3
e2e_type "xyz"
e2e_keys F7
e2e_type "s"
e2e_wait_for "REM @ECHO OFF" || e2e_fail "GO.BAT not loaded after typing ahead"
sleep 0.5
e2e_check "keys typed ahead reach no menu" e2e_wait_gone "FILE COMMANDS" 1
e2e_check "keys typed ahead reach no text" test -z "$(e2e_capture | grep -F xyz)"
e2e_keys F7
e2e_wait_for "FILE COMMANDS" || e2e_fail "F7 did not open the file menu after typing ahead"
e2e_type "q"
wait_end "Quit did not end the editor after typing ahead"
printf 'REM @ECHO OFF\r\nECHO Hi\r\n' | cmp -s - "$drive/BAT/GO.BAT" || e2e_fail "keys typed ahead changed GO.BAT"

# --- 4. "/L": the name from KS.PTR, and "KS /L" run after the end --------------
# A stand-in for the menu program records that it ran and what started it.
cat > "$E2E_TMP/bin/KS" <<EOF
#!/bin/sh
echo "KS \$*" >> "$E2E_TMP/ks-ran.txt"
EOF
chmod +x "$E2E_TMP/bin/KS"
printf 'C:\\BAT\\GO.BAT\r\n' > "$drive/KS/KS.PTR"
rm -f "$E2E_TMP/ks-ran.txt"
e2e_start "PATH='$E2E_TMP/bin':\$PATH; export PATH; $editor /L; exec sh -i"
e2e_wait_for "C:\\BAT\\GO.BAT" || e2e_fail "/L did not take the name from KS.PTR"
e2e_keys F7
e2e_wait_for "FILE COMMANDS" || e2e_fail "F7 did not open the file menu"
e2e_type "q"
e2e_wait_file "$E2E_TMP/ks-ran.txt" || e2e_fail "KS /L did not run after the editor ended"
e2e_check "KS got /L" grep -qx "KS /L" "$E2E_TMP/ks-ran.txt"
check_restored

# --- 5. "/L" without KS.PTR: a message, then a clean end ----------------------
rm -f "$drive/KS/KS.PTR" "$E2E_TMP/ks-ran.txt"
start_editor "/L"
e2e_wait_for "KS.PTR" || e2e_fail "no message for a missing KS.PTR"
e2e_keys Enter
wait_end "the editor did not end after the KS.PTR message"
check_restored

# --- 6. SIGTERM with unsaved changes: they are kept in GO.SAV ----------------
printf 'REM @ECHO OFF\r\nECHO Hi\r\n' > "$drive/BAT/GO.BAT"
rm -f "$drive/BAT/GO.SAV" "$drive/BAT/GO.S01"
start_editor "'C:\\BAT\\GO.BAT'"
type_into_go_bat "abc" "before SIGTERM"
kill -TERM "$editor_pid"
e2e_wait_for "EDITOR ENDED 143" || e2e_fail "SIGTERM did not end the editor as the signal does"
e2e_check "the copy is named" e2e_wait_for "kept in C:\\BAT\\GO.SAV" 1
printf 'abcREM @ECHO OFF\r\nECHO Hi\r\n' | cmp -s - "$drive/BAT/GO.SAV" || e2e_fail "GO.SAV does not hold the edited text"
printf 'REM @ECHO OFF\r\nECHO Hi\r\n' | cmp -s - "$drive/BAT/GO.BAT" || e2e_fail "SIGTERM changed GO.BAT"
check_restored

# --- 7. The terminal closes: the unsaved text goes to the next free name -------
start_editor "'C:\\BAT\\GO.BAT'"
type_into_go_bat "hup" "before the hang-up"
e2e_tmux kill-session -t e2e
e2e_wait_file "$drive/BAT/GO.S01" || e2e_fail "no copy after the terminal closed"
for _ in $(seq 50); do kill -0 "$editor_pid" 2>/dev/null || break; sleep 0.1; done
e2e_check "the editor ended with its terminal" test -n "$editor_pid" -a ! -d "/proc/$editor_pid"
printf 'hupREM @ECHO OFF\r\nECHO Hi\r\n' | cmp -s - "$drive/BAT/GO.S01" || e2e_fail "GO.S01 does not hold the edited text"
printf 'abcREM @ECHO OFF\r\nECHO Hi\r\n' | cmp -s - "$drive/BAT/GO.SAV" || e2e_fail "the hang-up wrote over GO.SAV"
printf 'REM @ECHO OFF\r\nECHO Hi\r\n' | cmp -s - "$drive/BAT/GO.BAT" || e2e_fail "the hang-up changed GO.BAT"

# --- 8. Stopped, then ended from the shell: the text is kept, nothing waits ----
# "kill %1" sends SIGTERM and SIGCONT to the stopped editor, which goes on in
# the background and must end there without touching the shell's terminal.
e2e_start "cd '$drive' && PS1='PROMPT\$ ' KS_DRIVES='C=$drive' exec bash --norc --noprofile -i"
e2e_wait_for 'PROMPT$' 10 || e2e_fail "no interactive shell"
e2e_type "./KS/KSEDITOR 'C:\\BAT\\GO.BAT'"
e2e_keys Enter
type_into_go_bat "stp" "before the stop"
kill -TSTP "$editor_pid"
e2e_wait_for 'PROMPT$' 5 || e2e_fail "the shell did not get the terminal back"
e2e_type 'kill %1'
e2e_keys Enter
e2e_wait_file "$drive/BAT/GO.S02" || e2e_fail "no copy after kill %1 on the stopped editor"
for _ in $(seq 50); do kill -0 "$editor_pid" 2>/dev/null || break; sleep 0.1; done
e2e_check "the editor ended in the background" test ! -d "/proc/$editor_pid"
printf 'stpREM @ECHO OFF\r\nECHO Hi\r\n' | cmp -s - "$drive/BAT/GO.S02" || e2e_fail "GO.S02 does not hold the edited text"

# --- 9. Stopped, sent to the background, then brought back --------------------
# Stopped by Ctrl-Z's signal or by SIGSTOP, which it cannot see. In the
# background the editor leaves the shell's screen alone; brought back
# with "fg" (which sends no SIGCONT to a job that runs) it draws its screen
# again in its own modes.
pane_cursor() { e2e_tmux display-message -p -t "$E2E_TARGET" '#{cursor_x},#{cursor_y}'; }
e2e_start "cd '$drive' && PS1='PROMPT\$ ' KS_DRIVES='C=$drive' exec bash --norc --noprofile -i"
e2e_wait_for 'PROMPT$' 10 || e2e_fail "no interactive shell"
e2e_type "./KS/KSEDITOR 'C:\\BAT\\GO.BAT'"
e2e_keys Enter
type_into_go_bat "bg" "before the stop"
for round in "TSTP bg; sleep 2; fg" "TSTP bg" "STOP bg"; do
  kill -"${round%% *}" "$editor_pid"
  round="${round#* }"
  e2e_wait_for 'PROMPT$' 5 || e2e_fail "the shell did not get the terminal back ($round)"
  e2e_keys C-l
  sleep 0.5
  e2e_type "$round"
  e2e_keys Enter
  if [ "$round" = "bg" ]; then
    e2e_wait_for 'PROMPT$' 5 || e2e_fail "no prompt after bg"
    sleep 0.3
    before="$(pane_cursor) $(e2e_capture | md5sum)"
    sleep 2.5
    [ "$before" = "$(pane_cursor) $(e2e_capture | md5sum)" ] ||
      e2e_fail "the editor in the background wrote to the shell's screen"
    e2e_type "fg"
    e2e_keys Enter
  fi
  e2e_wait_for "bgREM @ECHO OFF" 5 || e2e_fail "the editor's screen did not come back after: $round"
  e2e_type "x"
  e2e_wait_for "bgxREM @ECHO OFF" 5 || e2e_fail "a key after coming back did not reach the editor ($round)"
  e2e_keys BSpace
  e2e_wait_for "bgREM @ECHO OFF" 5 || e2e_fail "Backspace after coming back ($round)"
done
e2e_keys Escape
e2e_wait_for "FILE COMMANDS" || e2e_fail "Esc did not open the file menu after coming back"
e2e_type "q"
e2e_wait_for 'PROMPT$' 5 || e2e_fail "no prompt after quitting"

e2e_pass
