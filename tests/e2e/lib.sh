# SPDX-License-Identifier: MIT
# Helpers for driving the real game in a tmux server of its own.
# Usage: source lib.sh; e2e_tempdir work; e2e_start BINARY "$work" [COLS ROWS]; ...
# The server and the folders are removed when the script ends, pass or fail.
set -u
# The screens are matched as UTF-8 text (a ═* in a pattern is one character
# repeated): in a locale of another character set, such as a clean chroot's
# POSIX one, the tests' own tools read UTF-8. A UTF-8 locale of any language
# is kept.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8

E2E_CLEAN=()

# A fresh tmux server of our own (nothing started in it yet).
e2e_init() {
  E2E_SOCK="zorps-e2e-$$-${RANDOM}"
  E2E_TMP=$(mktemp -d)
  E2E_CLEAN+=("$E2E_TMP")
  E2E_CONF="$E2E_TMP/tmux.conf"
  cat >"$E2E_CONF" <<'CONF'
set -g status off
set -g default-terminal tmux-256color
set -g remain-on-exit on
set -g remain-on-exit-format ""
set -g escape-time 10
set -g history-limit 0
CONF
}
e2e_init

# Makes a temporary folder, removed at the end, and stores its path in the variable named $1.
e2e_tempdir() {
  local dir
  dir=$(mktemp -d)
  E2E_CLEAN+=("$dir")
  printf -v "$1" '%s' "$dir"
}

tm() { tmux -L "$E2E_SOCK" -f "$E2E_CONF" "$@"; }

# Starts BINARY in WORKDIR in a detached window of COLS x ROWS (80 x 25 unless given).
# E2E_LANG, E2E_TERM set the locale and TERM; E2E_FSIZE a file-size limit (ulimit -f);
# E2E_ENV holds more NAME=VALUE words for the game's environment.
e2e_start() {
  local bin=$1 dir=$2 cols=${3:-80} rows=${4:-25}
  cat >"$E2E_TMP/gate" <<GATE
#!/bin/sh
cd "$dir" || exit 99
export LANG=\${E2E_LANG:-C.UTF-8} LC_ALL=\${E2E_LANG:-C.UTF-8}
[ -n "\${E2E_TERM:-}" ] && export TERM="\$E2E_TERM"
[ -n "\${E2E_DELAY:-}" ] && sleep "\$E2E_DELAY"
[ -n "\${E2E_FSIZE:-}" ] && ulimit -f "\$E2E_FSIZE"
[ -n "\${E2E_ENV:-}" ] && export \$E2E_ENV
if [ -n "\${E2E_REPORT:-}" ]; then
  trap '' INT QUIT  # Ctrl+C and Ctrl+\\ are for the game; the gate stays to report
  "$bin"; rc=\$?
  printf '\\nEXIT=%s STTY=%s\\n' "\$rc" "\$(stty -a | tr ' ;' '\\n\\n' | grep -E '^-?(echo|icanon)\$' | tr '\\n' ' ')"
  exec sleep 60
fi
exec "$bin"
GATE
  chmod +x "$E2E_TMP/gate"
  tm new-session -d -s game -x "$cols" -y "$rows" -e "E2E_REPORT=${E2E_REPORT:-}" -e "E2E_DELAY=${E2E_DELAY:-}" -e "E2E_LANG=${E2E_LANG:-}" -e "E2E_TERM=${E2E_TERM:-}" -e "E2E_FSIZE=${E2E_FSIZE:-}" -e "E2E_ENV=${E2E_ENV:-}" "$E2E_TMP/gate"
}

# Starts an interactive bash (with job control) in the window instead of the game.
e2e_start_shell() {
  cat >"$E2E_TMP/shell" <<'GATE'
#!/bin/sh
export LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ '
exec bash --norc --noprofile -i
GATE
  chmod +x "$E2E_TMP/shell"
  tm new-session -d -s game -x 80 -y 25 "$E2E_TMP/shell"
}

# Ends the server and starts a new one for the next part of a test.
e2e_restart() {
  tm kill-server 2>/dev/null
  e2e_init
}

e2e_cleanup() {
  tm kill-server 2>/dev/null
  rm -rf "${E2E_CLEAN[@]}"
}
trap e2e_cleanup EXIT

e2e_pid() {
  local p
  p=$(tm display-message -p -t game '#{pane_pid}')
  if [ -n "${E2E_REPORT:-}" ]; then pgrep -P "$p" | head -n1; else echo "$p"; fi
}

# With E2E_REPORT set, the gate outlives the game and reports its exit status
# and the terminal modes; this checks them and that the cursor is shown again.
e2e_expect_restored() {
  local want=$1
  e2e_wait_for "EXIT=" || fail "the game did not end"
  local modes
  modes=" $(e2e_screen | grep -o "EXIT=$want STTY=.*" | sed 's/^EXIT=[0-9]* STTY=//') "
  case "$modes" in *" icanon "*) ;; *) fail "after the end: no line mode (EXIT=$want?) $(e2e_screen | grep EXIT=)" ;; esac
  case "$modes" in *" echo "*) ;; *) fail "after the end: no echo $(e2e_screen | grep EXIT=)" ;; esac
  [ "$(tm display-message -p -t game '#{alternate_on}')" = 0 ] || fail "alternate screen left on"
  [ "$(tm display-message -p -t game '#{cursor_flag}')" = 1 ] || fail "cursor left hidden"
  [ "$(tm display-message -p -t game '#{keypad_flag}')" = 0 ] || fail "keypad mode left on"
}
e2e_dead() { [ "$(tm display-message -p -t game '#{pane_dead}' 2>/dev/null)" = 1 ]; }
e2e_status() { tm display-message -p -t game '#{pane_dead_status}'; }
e2e_keys() { tm send-keys -t game "$@"; }
# Starts counting the bytes the program writes to the terminal into FILE.
e2e_count_bytes() { tm pipe-pane -o -t game "cat >> '$1'"; }
# The bytes counted so far into the file $bytes (see e2e_count_bytes).
e2e_size() { stat -c %s "$bytes" 2>/dev/null || echo 0; }
# Waits until the byte count has not changed for 300 ms.
e2e_quiet() {
  local last=-1 now
  while :; do
    now=$(e2e_size)
    [ "$now" = "$last" ] && return
    last=$now
    sleep 0.3
  done
}
# The bytes the terminal receives for the keys given.
e2e_bytes_for() {
  local start
  e2e_quiet
  start=$(e2e_size)
  e2e_keys "$@"
  e2e_quiet
  echo $(( $(e2e_size) - start ))
}
# CPU seconds the game ($pid) uses while it sits waiting for 3 seconds.
e2e_idle_cpu() {
  local before after
  before=$(e2e_cpu "$pid")
  sleep 3
  after=$(e2e_cpu "$pid")
  awk -v a="$after" -v b="$before" 'BEGIN { printf "%.2f", a - b }'
}
# CPU seconds (user + system) the process PID has used so far.
e2e_cpu() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.2f\n", ($14 + $15) / hz }' "/proc/$1/stat"; }
# Peak memory (VmHWM, in KiB) of the process PID so far.
e2e_hwm() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

# Loads into the tmux buffer named paste a control sequence that never ends:
# ESC [ and MEGABYTES MB of digits, written through the file FILE first.
e2e_load_unended_sequence() {
  local megabytes=$1 file=$2
  { printf '\033['; head -c $((megabytes * 1024 * 1024)) /dev/zero | tr '\0' '1'; } >"$file"
  tm load-buffer -b paste "$file"
  rm -f "$file"
}

# Resizes the window to COLS x ROWS (of the session named PANE, game unless
# given) and waits until the game's terminal has the
# new size. tmux passes a pane at most one resize every 250 ms and holds a second
# quick one back until then, so the window shows the new size before the game
# is told of it; a screen read in between still shows the old layout.
e2e_resize() {
  local cols=$1 rows=$2 pane=${3:-game} tty i
  tm resize-window -t "$pane" -x "$cols" -y "$rows"
  tty=$(tm display-message -p -t "$pane" '#{pane_tty}')
  for i in $(seq 1 200); do
    [ "$(stty -F "$tty" size 2>/dev/null)" = "$rows $cols" ] && return 0
    sleep 0.05
  done
  echo "the terminal never got the size $cols x $rows" >&2
  return 1
}

e2e_screen() { tm capture-pane -p -t game; }
# The screen with its SGR colours. On a 256-colour terminal the game takes
# the sixteen PC colours from the 256-colour palette (src/console/looks.cpp,
# kPaletteOfPc); those entries read here as the 16-colour codes of the same
# PC colours (PC red, 38;5;196, as 31), so a check names a colour one way on
# every terminal. Other entries stay as they are.
e2e_screen_sgr() {
  tm capture-pane -p -e -t game | perl -pe '
    BEGIN {
      %fg = (16, 30, 19, 34, 34, 32, 37, 36, 196, 31, 127, 35, 130, 33, 248, 37,
             240, 90, 69, 94, 83, 92, 87, 96, 203, 91, 207, 95, 227, 93, 231, 97);
      %bg = (16, 40, 19, 44, 34, 42, 37, 46, 196, 41, 127, 45, 130, 43, 248, 47);
    }
    s{\e\[([0-9;]*)m}{
      my @p = split /;/, $1, -1; my @o;
      while (@p) {
        my $x = shift @p;
        if (($x eq "38" || $x eq "48") && @p >= 2 && $p[0] eq "5") {
          my $n = $p[1]; my $t = $x eq "38" ? \%fg : \%bg;
          if (exists $t->{$n}) { push @o, $t->{$n}; splice @p, 0, 2; next }
          push @o, $x, splice(@p, 0, 2); next;
        }
        push @o, $x;
      }
      "\e[" . join(";", @o) . "m"
    }ge'
}

# Waits until the screen and the cursor have stayed the same for about 200 ms
# (at most ~10 s), in the session named $1 (game unless given).
e2e_settle() {
  local pane=${1:-game} last="" now stable=0 i
  for i in $(seq 1 200); do
    now=$(tm capture-pane -p -e -t "$pane" 2>/dev/null; tm display-message -p -t "$pane" '#{cursor_x},#{cursor_y}' 2>/dev/null)
    if [ "$now" = "$last" ]; then
      stable=$((stable + 1))
      [ $stable -ge 4 ] && return 0
    else
      stable=0
      last=$now
    fi
    sleep 0.05
  done
  return 0
}

# Waits until the screen shows TEXT (at most ~10 s); fails otherwise.
e2e_wait_for() {
  local i
  for i in $(seq 1 200); do
    e2e_screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $1" >&2
  e2e_screen >&2
  return 1
}

# Waits until the program has ended (at most ~10 s).
e2e_wait_exit() {
  local i
  for i in $(seq 1 200); do
    e2e_dead && return 0
    # tmux sometimes misses a child's exit: SIGCHLD to our own server wakes it.
    pkill -CHLD -f "tmux -L $E2E_SOCK" 2>/dev/null
    sleep 0.05
  done
  echo "program did not end" >&2
  return 1
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# From a game on screen: gives it up (Esc, Y), declines another game, quits
# the main menu with 4 and expects the terminal restored and exit status 0.
e2e_give_up_and_quit() {
  e2e_keys Escape
  e2e_wait_for "Do you really want to stop?" || fail "no stop question"
  e2e_keys y
  e2e_wait_for "Sorry you didn't guess" || fail "no loss message"
  e2e_keys Space
  e2e_wait_for "Do you want to play another game?" || fail "no play-again question"
  e2e_keys n
  e2e_wait_for "Press number of your choice" || fail "no menu after the series"
  e2e_keys 4
  e2e_expect_restored 0
}
