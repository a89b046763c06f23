#!/usr/bin/env bash
# The terminal back end in a real terminal (tmux): glyphs and colours on the
# screen, keys and mouse presses decoded, the terminal put back after a
# normal end and after SIGTERM, SIGHUP, SIGINT and SIGQUIT, the too-small
# notice and resizing, the same keys under other TERM values, a stop and
# continue, keys left for the shell.
# Usage: terminal_test.sh BUILD_DIR SOURCE_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

probe="$E2E_BUILD/term_probe"
log="$E2E_TMP/log"
modes='alt=#{alternate_on} any=#{mouse_any_flag} button=#{mouse_button_flag} sgr=#{mouse_sgr_flag} cursor=#{cursor_flag} keypad=#{keypad_cursor_flag}'
restored='alt=0 any=0 button=0 sgr=0 cursor=1 keypad=0'

# The probe inside a shell that records the tty settings before and after
# and then stays, so that the terminal's state after the probe can be read.
# PROBE_TERM, when set, is the TERM the probe runs with.
start_probe() {
  rm -f "$log" "$E2E_TMP/before" "$E2E_TMP/after"
  local env=""
  [ -n "${PROBE_TERM:-}" ] && env="env TERM=$PROBE_TERM "
  e2e_start "stty -g > before; $env'$probe' '$log'; echo \"status \$?\"; stty -g > after; echo SHELL-BACK; sleep 600" "$@"
}

# expect_log LINE: waits until the probe logged LINE.
expect_log() {
  local waited=0
  until grep -qxF -- "$1" "$log" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    if [ "$waited" -ge 50 ]; then
      echo "--- log ---" >&2
      cat "$log" >&2
      e2e_fail "probe did not log '$1'"
    fi
  done
}

expect_restored() {
  e2e_wait_for SHELL-BACK 10 || e2e_fail "shell did not come back ($1)"
  e2e_wait_file "$E2E_TMP/after" 5 || e2e_fail "no tty settings after ($1)"
  local state
  state="$(e2e_var "$modes")"
  [ "$state" = "$restored" ] || e2e_fail "terminal not restored after $1: $state"
  cmp -s "$E2E_TMP/before" "$E2E_TMP/after" || e2e_fail "tty settings differ after $1"
}

# --- glyphs, colours, modes while running ---------------------------------
start_probe
e2e_wait_for "PROBE READY" 10 || e2e_fail "probe did not start"
expected_glyphs="$E2E_TMP/glyphs.expected"
cat > "$expected_glyphs" <<'GLYPHS'
 ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼
 !"#$%&'()*+,-./0123456789:;<=>?
@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_
`abcdefghijklmnopqrstuvwxyz{|}~⌂
ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ
áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
GLYPHS
# The last glyph, 255, is a no-break space.
printf 'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\302\240\n' >> "$expected_glyphs"
e2e_capture | sed -n 3,10p > "$E2E_TMP/glyphs.shown"
diff "$expected_glyphs" "$E2E_TMP/glyphs.shown" >&2 || e2e_fail "code page 437 glyphs differ"

colours="$(e2e_capture -e | sed -n 12p)"
for want in '44mBLUEBG' '41mREDBG' '36mCYANFG' '33mBROWNFG'; do
  case "$colours" in *"$want"*) ;; *) e2e_fail "colour sequence $want missing in: $colours" ;; esac
done
state="$(e2e_var "$modes")"
[ "$state" = "alt=1 any=1 button=1 sgr=1 cursor=1 keypad=1" ] || e2e_fail "modes while running: $state"
expect_log "colour 1 rows 25"

# --- keys and mouse ---------------------------------------------------------
# Each key waits for the previous one to arrive, so that Esc stays a lone Esc.
e2e_keys F2;      expect_log "key 0 60 0"
e2e_keys S-Left;  expect_log "key 0 75 1"
e2e_keys C-Right; expect_log "key 0 116 0"
e2e_keys M-c;     expect_log "key 0 46 0"
e2e_keys M-r;     expect_log "key 0 19 0"
e2e_keys Escape;  expect_log "key 27 0 0"
e2e_keys Enter;   expect_log "key 13 0 0"
e2e_keys Home;    expect_log "key 0 71 0"
e2e_keys End;     expect_log "key 0 79 0"
e2e_keys C-PageUp; expect_log "key 0 132 0"
e2e_keys BTab;    expect_log "key 0 15 1"
e2e_keys BSpace;  expect_log "key 8 0 0"
e2e_keys C-n;     expect_log "key 14 0 0"
e2e_type 'é';     expect_log "key 130 0 0"
# SGR mouse: left press and release at column 11, row 2; then a right
# press at column 80, row 25 (mouse units: (cell - 1) * 8 + 3).
e2e_raw 1b 5b 3c 30 3b 31 31 3b 32 4d
e2e_raw 1b 5b 3c 30 3b 31 31 3b 32 6d
expect_log "press 0 83 11"
e2e_raw 1b 5b 3c 32 3b 38 30 3b 32 35 4d
e2e_raw 1b 5b 3c 32 3b 38 30 3b 32 35 6d
expect_log "press 1 635 195"
# The same through the helpers: a middle click at column 40, row 10.
e2e_mouse_click 10 40 1
expect_log "press 2 315 75"

# --- normal end -------------------------------------------------------------
e2e_type q
expect_log "end"
expect_restored "a normal end"
e2e_wait_for "status 0" 5 || e2e_fail "probe did not end with status 0"

# --- the same keys whatever TERM says ----------------------------------------
# tmux sends the same bytes; what changes is the terminal description the
# back end reads (its keypad mode and key capabilities). The keypad stays
# numeric, so a keypad digit is a digit even where the description names the
# keypad's application codes as function keys (vt100); Esc before a whole key
# sequence is Alt with that key, as rxvt sends it.
for PROBE_TERM in screen tmux-256color linux vt100 rxvt-unicode; do
  infocmp "$PROBE_TERM" >/dev/null 2>&1 || continue
  start_probe
  e2e_wait_for "PROBE READY" 10 || e2e_fail "probe did not start with TERM=$PROBE_TERM"
  e2e_keys F2;      expect_log "key 0 60 0"
  e2e_keys F10;     expect_log "key 0 68 0"
  e2e_keys S-Left;  expect_log "key 0 75 1"
  e2e_keys C-Right; expect_log "key 0 116 0"
  e2e_keys Home;    expect_log "key 0 71 0"
  e2e_keys End;     expect_log "key 0 79 0"
  e2e_keys DC;      expect_log "key 0 83 0"
  e2e_keys M-c;     expect_log "key 0 46 0"
  e2e_keys KP4;     expect_log "key 52 0 0"
  e2e_raw 1b 1b 5b 44; expect_log "key 0 155 0"
  e2e_type q
  expect_log "end"
  e2e_wait_for SHELL-BACK 10 || e2e_fail "probe did not end with TERM=$PROBE_TERM"
done
unset PROBE_TERM

# --- ending signals ---------------------------------------------------------
for sig in TERM:143 HUP:129 INT:130 QUIT:131; do
  name="${sig%%:*}"
  code="${sig##*:}"
  start_probe
  e2e_wait_for "PROBE READY" 10 || e2e_fail "probe did not start again"
  pid="$(sed -n 's/^pid //p' "$log")"
  [ -n "$pid" ] || e2e_fail "no probe pid"
  kill -"$name" "$pid"
  expect_restored "SIG$name"
  e2e_wait_for "status $code" 5 || e2e_fail "probe did not end by SIG$name"
done

# --- stopped and continued -----------------------------------------------------
# In an interactive shell with job control: while the probe is stopped the
# shell has the terminal in its own modes; "fg" gives the probe its modes
# and its screen back.
rm -f "$log"
e2e_start "PS1='PROMPT\$ ' exec bash --norc --noprofile -i"
e2e_wait_for 'PROMPT$' 10 || e2e_fail "no interactive shell"
e2e_type "'$probe' '$log'"
e2e_keys Enter
e2e_wait_for "PROBE READY" 10 || e2e_fail "probe did not start under the interactive shell"
pid="$(sed -n 's/^pid //p' "$log")"
kill -TSTP "$pid"
e2e_wait_gone "PROBE READY" 5 || e2e_fail "screen not given back when stopped"
state="$(e2e_var "$modes")"
[ "$state" = "$restored" ] || e2e_fail "terminal not restored while stopped: $state"
e2e_type fg
e2e_keys Enter
e2e_wait_for "PROBE READY" 5 || e2e_fail "screen not drawn again after fg"
state="$(e2e_var "$modes")"
[ "$state" = "alt=1 any=1 button=1 sgr=1 cursor=1 keypad=1" ] || e2e_fail "modes after fg: $state"
e2e_keys F2; expect_log "key 0 60 0"
e2e_type q
expect_log "end"
e2e_wait_for 'probe ended' 5 || e2e_fail "probe did not end after fg"
state="$(e2e_var "$modes")"
[ "$state" = "$restored" ] || e2e_fail "terminal not restored after the stop and the end: $state"

# --- keys left for the shell ------------------------------------------------
# Where the system allows typing into the terminal (TIOCSTI), the keys reach
# the program that reads next; elsewhere the probe logs "stuff 0".
rm -f "$log"
e2e_start "'$probe' '$log'; read -r line; echo \"READ:\$line\"; sleep 600"
e2e_wait_for "PROBE READY" 10 || e2e_fail "probe did not start for the stuffing check"
e2e_type s
expect_log "end"
if grep -qx "stuff 1" "$log"; then
  e2e_wait_for "READ:echo STUFFED-OK" 5 || e2e_fail "stuffed keys did not reach the shell"
else
  grep -qx "stuff 0" "$log" || e2e_fail "no stuffing result"
  echo "note: TIOCSTI refused here; stuffing check skipped"
fi

# --- too small, then resized --------------------------------------------------
start_probe 70 20
e2e_wait_for "at least 80 x 25" 10 || e2e_fail "no notice in a small window"
e2e_resize 100 30
e2e_wait_for "PROBE READY" 10 || e2e_fail "probe did not resume after the resize"
e2e_capture | sed -n 3,10p > "$E2E_TMP/glyphs.shown"
diff "$expected_glyphs" "$E2E_TMP/glyphs.shown" >&2 || e2e_fail "glyphs differ after the resize"
e2e_capture | grep -qF "at least 80 x 25" && e2e_fail "notice left on the screen"
# The largest row count that fits: 50 rows in 80 x 50, and a notice asking
# for 50 rows when the window shrinks below that.
e2e_resize 80 50
sleep 1  # tmux passes a new size on to the pane's tty a moment later
e2e_type f
expect_log "rows 50"
e2e_wait_for "LAST ROW 50" 5 || e2e_fail "no 50-row screen"
[ "$(e2e_capture | sed -n 50p)" = "LAST ROW 50" ] || e2e_fail "row 50 is not the last row"
e2e_resize 80 45
e2e_wait_for "at least 80 x 50" 5 || e2e_fail "no notice for 50 rows"
e2e_resize 80 50
e2e_wait_for "LAST ROW 50" 5 || e2e_fail "50-row screen did not come back"
e2e_type q
expect_restored "a resize"

e2e_pass
