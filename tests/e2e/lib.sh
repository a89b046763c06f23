# Shared helpers for the end-to-end tests: each test runs its program in a
# private tmux server (its own socket, no user configuration), an 80 x 25
# window with TERM=xterm-256color, types keys and reads the screen back.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_setup "$@"                 # BUILD_DIR SOURCE_DIR; sets E2E_BUILD, E2E_SRC, E2E_TMP
#   e2e_start "$E2E_BUILD/kseditor FILE.TXT"
#   e2e_wait_for "FILE.TXT" || e2e_fail "editor did not start"
#   e2e_keys F2; e2e_type "hello"; e2e_raw 1b 5b 3c ...
#   e2e_capture > screen.txt
#   e2e_pass                      # or just let the script end with status 0
#
# Every function keeps its name and arguments; add new ones rather than
# changing these. The server and E2E_TMP are removed when the script exits.

E2E_SOCKET=""
E2E_TMP=""
E2E_BUILD=""
E2E_SRC=""
E2E_TARGET="e2e:0.0"

# e2e_setup BUILD_DIR SOURCE_DIR: names a private tmux server, makes a
# scratch folder and arranges cleanup on exit.
e2e_setup() {
  E2E_BUILD="$(cd "${1:-build}" && pwd)"
  E2E_SRC="$(cd "${2:-.}" && pwd)"
  E2E_SOCKET="ks-e2e-$(basename "$0" .sh)-$$"
  E2E_TMP="$(mktemp -d "${TMPDIR:-/tmp}/ks-e2e.XXXXXX")"
  unset TMUX
  command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 1; }
  trap e2e_cleanup EXIT
}

# e2e_tmux ARGS...: runs a tmux command on the private server.
e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
  [ -n "$E2E_SOCKET" ] && tmux -L "$E2E_SOCKET" -f /dev/null kill-server >/dev/null 2>&1
  [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
  return 0
}

# e2e_start COMMAND [COLS ROWS]: starts COMMAND (a shell command line) in a
# fresh window of COLS x ROWS (80 x 25 by default) with TERM=xterm-256color
# and a UTF-8 locale. The pane stays after the command ends so that its
# last screen and terminal modes can still be read; e2e_wait_exit waits for
# the end. (When the command ends, tmux writes "Pane is dead" on the last
# row, which scrolls the pane's text up by one row.) Runs in E2E_TMP unless the command changes folder itself.
e2e_start() {
  local cmd="$1" cols="${2:-80}" rows="${3:-25}"
  e2e_tmux kill-session -t e2e >/dev/null 2>&1
  # Options first, in the same client command, so that even a command that
  # ends at once leaves its pane behind.
  # exit-empty off: the server outlives the session killed above, so a
  # second start never meets a server that is shutting down.
  e2e_tmux start-server \; set-option -s exit-empty off \; \
    set-option -g remain-on-exit on \; set-option -g status off \; \
    new-session -d -s e2e -x "$cols" -y "$rows" -c "$E2E_TMP" \
    env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 HISTFILE= INPUTRC=/dev/null sh -c "$cmd" || return 1
  return 0
}

# e2e_keys KEY...: tmux key names (F2, Escape, Enter, S-Left, C-Right, M-c,
# C-a, Tab, BTab ...) or plain words, as send-keys takes them.
e2e_keys() { e2e_tmux send-keys -t "$E2E_TARGET" "$@"; }

# e2e_type TEXT: types TEXT literally, character by character.
e2e_type() { e2e_tmux send-keys -t "$E2E_TARGET" -l -- "$1"; }

# e2e_raw HEX...: sends raw bytes given in hexadecimal (e.g. 1b 5b 41).
e2e_raw() { e2e_tmux send-keys -t "$E2E_TARGET" -H "$@"; }

# Mouse reports as a terminal sends them (SGR, mode 1006). ROW and COL count
# from 1; BUTTON is 0 left (default), 1 middle, 2 right.
# e2e_mouse_press ROW COL [BUTTON], e2e_mouse_release ROW COL [BUTTON],
# e2e_mouse_drag ROW COL [BUTTON] (motion with the button held),
# e2e_mouse_click ROW COL [BUTTON] (press, then release).
e2e_mouse_press() { e2e_tmux send-keys -t "$E2E_TARGET" -l -- $'\e'"[<${3:-0};$2;$1M"; }
e2e_mouse_release() { e2e_tmux send-keys -t "$E2E_TARGET" -l -- $'\e'"[<${3:-0};$2;$1m"; }
e2e_mouse_drag() { e2e_tmux send-keys -t "$E2E_TARGET" -l -- $'\e'"[<$((32 + ${3:-0}));$2;$1M"; }
e2e_mouse_click() { e2e_mouse_press "$@"; sleep 0.05; e2e_mouse_release "$@"; }

# e2e_capture [-e]: prints the visible screen (with -e: with colour escapes).
e2e_capture() { e2e_tmux capture-pane -t "$E2E_TARGET" -p "$@"; }

# e2e_var FORMAT: prints a tmux format for the pane, e.g. '#{cursor_flag}'.
e2e_var() { e2e_tmux display-message -t "$E2E_TARGET" -p "$1"; }

# e2e_wait_for TEXT [SECONDS]: waits until TEXT (fixed string) is on the
# screen; returns 1 after SECONDS (default 10).
e2e_wait_for() {
  local text="$1" limit="${2:-10}" waited=0
  while ! e2e_capture 2>/dev/null | grep -qF -- "$text"; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -ge $((limit * 10)) ] && return 1
  done
  return 0
}

# e2e_wait_gone TEXT [SECONDS]: waits until TEXT is no longer on the screen.
e2e_wait_gone() {
  local text="$1" limit="${2:-10}" waited=0
  while e2e_capture 2>/dev/null | grep -qF -- "$text"; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -ge $((limit * 10)) ] && return 1
  done
  return 0
}

# e2e_wait_file PATH [SECONDS]: waits until PATH exists and is not empty.
e2e_wait_file() {
  local path="$1" limit="${2:-10}" waited=0
  while [ ! -s "$path" ]; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -ge $((limit * 10)) ] && return 1
  done
  return 0
}

# e2e_wait_exit [SECONDS]: waits until the command in the pane has ended.
e2e_wait_exit() {
  local limit="${1:-10}" waited=0
  while [ "$(e2e_var '#{pane_dead}' 2>/dev/null)" != 1 ]; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -ge $((limit * 10)) ] && return 1
  done
  return 0
}

# e2e_exit_status: the exit status of the ended command in the pane.
e2e_exit_status() { e2e_var '#{pane_dead_status}'; }

# e2e_pane_pid: process id of the command running in the pane.
e2e_pane_pid() { e2e_var '#{pane_pid}'; }

# e2e_resize COLS ROWS: resizes the window (the program gets SIGWINCH).
e2e_resize() { e2e_tmux resize-window -t e2e -x "$1" -y "$2"; }

# e2e_fail MESSAGE: reports the failure with the current screen and exits 1.
e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  e2e_capture >&2 2>/dev/null
  echo "--------------" >&2
  exit 1
}

# e2e_check DESCRIPTION COMMAND...: runs COMMAND; fails the test with
# DESCRIPTION when it fails.
e2e_check() {
  local what="$1"
  shift
  "$@" || e2e_fail "$what"
}

e2e_pass() {
  echo "PASS: $(basename "$0")"
  exit 0
}
