#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game in tmux: a terminal too small or larger, resizing, the endings
# by signal (SIGTERM, Ctrl+C, SIGHUP, Ctrl+\), a save under a file-size limit,
# terminals without an alternate screen or cursor addressing, the size asked
# for and given back, Ctrl+Z and fg, a size no window has, an output that
# takes nothing for a while, no terminal, and an unreadable word list.
source "$(dirname "$0")/lib.sh"
export E2E_REPORT=1
bin=$1
e2e_tempdir work
[ -n "${2:-}" ] && cp "$2" "$work/ZWORDS.ZOR"

# From the menu into a game, where LEVEL, unknown to the list, is added and played.
add_level() {
  e2e_wait_for "Press number of your choice" || fail "no menu"
  e2e_keys 1
  e2e_wait_for "Enter a 5-letter word." || fail "no play screen"
  e2e_keys L E V E L Enter
  e2e_wait_for "Unknown word." || fail "no question"
  e2e_keys Y
  e2e_wait_for "║ LEVEL" || fail "guess not recorded"
}

# Too small: the notice names both sizes, keys are dropped, and the menu
# comes after resizing, one row short already (that row short is shown by short.sh).
e2e_start "$bin" "$work" 80 23
e2e_wait_for "needs 80 x 24, this terminal is 80 x 23" || fail "no notice in an 80 x 23 terminal"
e2e_keys 4
sleep 0.2
e2e_screen | grep -q EXIT= && fail "a key typed at the notice reached the game"
# A window narrower than the notice's lines gets them wrapped at the words,
# so both sizes and the way out stay readable.
e2e_resize 40 12 || fail "no resize to 40 x 12"
for _ in $(seq 1 100); do
  e2e_screen | grep -q "40 x 12" && break
  sleep 0.05
done
notice=$(e2e_screen | tr -s ' \n' '  ')
for part in "needs 80 x 24, this terminal is 40 x 12." "Make the window larger to go on, or press Ctrl+C to quit."; do
  printf '%s' "$notice" | grep -qF -- "$part" || fail "the notice at 40 x 12 lost \"$part\": $(e2e_screen)"
done
[ "$(e2e_screen | awk 'length > 40' | wc -l)" = 0 ] || fail "a notice line is wider than 40 columns"
e2e_resize 80 24 || fail "no resize to 80 x 24"
e2e_wait_for "Press number of your choice" || fail "menu did not appear after resizing"
e2e_resize 80 25 || fail "no resize to 80 x 25"

# A larger terminal centres the screen.
e2e_resize 90 27 || fail "no resize to 90 x 27"
e2e_wait_for "Press number of your choice"
# tmux holds back a second resize that follows the first within about 250 ms,
# so the repaint can come late: wait for it rather than for a quiet screen.
for _ in $(seq 1 100); do
  [ "$(e2e_screen | grep -n "4. Quit" | cut -d: -f1)" = 17 ] && break
  sleep 0.05
done
e2e_settle
row=$(e2e_screen | grep -n "4. Quit" | cut -d: -f1)
[ "$row" = 17 ] || { tm display -p -t game "#{window_width}x#{window_height}"; e2e_screen; fail "screen not centred vertically (row $row)"; }
e2e_screen_sgr | head -n 1 | grep -q $'\e\[44m' || fail "the area around the screen does not show the blue border"
e2e_screen | sed -n 17p | grep -q "^                        ║               4. Quit                 ║ *$" || fail "screen not centred horizontally: $(e2e_screen | sed -n 17p)"
e2e_resize 80 25 || fail "no resize back to 80 x 25"
e2e_settle

# Stale LINES and COLUMNS in the environment do not hide the real size: an
# 80 x 25 terminal shows the menu, not the notice, and not a shifted screen.
e2e_restart
E2E_ENV="LINES=24 COLUMNS=100" e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "LINES=24: no menu in an 80 x 25 terminal"
e2e_settle
[ "$(e2e_screen | grep -n "4. Quit" | cut -d: -f1)" = 16 ] || fail "LINES and COLUMNS moved the screen: $(e2e_screen)"
e2e_restart
e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "no menu"

# SIGTERM ends the game in order, with the terminal restored.
kill -TERM "$(e2e_pid)"
e2e_expect_restored $((128 + 15))

# Ctrl+C and SIGHUP end the game the same way.
e2e_restart
e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "no menu"
e2e_keys C-c
e2e_expect_restored $((128 + 2))
e2e_restart
e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "no menu"
kill -HUP "$(e2e_pid)"
e2e_wait_for "EXIT=" || fail "SIGHUP did not end the game"
e2e_screen | grep -q "EXIT=$((128 + 1)) " || fail "exit status after SIGHUP: $(e2e_screen | grep EXIT=)"

# A crash saves nothing but gives the terminal back: line mode, echo, the
# cursor and the normal screen, whatever ends the game then (the signal's
# default, or a sanitizer's report).
for sig in SEGV BUS ABRT; do
  e2e_restart
  e2e_start "$bin" "$work"
  e2e_wait_for "Press number of your choice" || fail "no menu"
  kill -"$sig" "$(e2e_pid)"
  e2e_expect_restored '[0-9]*'
  e2e_screen | grep -q "EXIT=0 " && fail "SIG$sig: the game ended with status 0"
  rm -f "$work"/core*
done

# Ctrl+\ (SIGQUIT) ends the game like SIGTERM: the word added before it is
# saved, the terminal restored (keypad mode off), status 128 + 3.
e2e_restart
e2e_tempdir quit
printf '\001\000\001HELLO' >"$quit/ZWORDS.ZOR"
e2e_start "$bin" "$quit"
add_level
e2e_keys 'C-\'
e2e_expect_restored $((128 + 3))
cmp -s "$quit/ZWORDS.ZOR" <(printf '\002\000\001HELLO\001LEVEL') || fail "not saved at SIGQUIT: $(od -c "$quit/ZWORDS.ZOR")"

# Under a file-size limit (ulimit -f) the save's write raises SIGXFSZ: it must
# fail and be named, not kill the game with the terminal raw.
e2e_restart
e2e_tempdir limit
printf '\001\000\001HELLO' >"$limit/ZWORDS.ZOR"
E2E_FSIZE=0 e2e_start "$bin" "$limit"
add_level
e2e_keys C-c
e2e_expect_restored $((128 + 2))
e2e_screen | grep -q "zorps: Could not save ZWORDS.ZOR" || fail "the failed save is not named: $(e2e_screen)"
cmp -s "$limit/ZWORDS.ZOR" <(printf '\001\000\001HELLO') || fail "the word list changed: $(od -c "$limit/ZWORDS.ZOR")"

# Without an alternate screen the last screen stays under the prompt: it must
# be blank, on every way out (choice 4, Ctrl+C), with no blue left.
for term in vt100 linux; do
  for way in 4 C-c; do
    e2e_restart
    E2E_TERM=$term e2e_start "$bin" "$work"
    e2e_wait_for "Press number of your choice" || fail "TERM=$term: no menu"
    [ "$(tm display-message -p -t game '#{alternate_on}')" = 0 ] || fail "TERM=$term has an alternate screen"
    e2e_keys "$way"
    e2e_wait_for "EXIT=" || fail "TERM=$term: $way did not end the game"
    e2e_screen | grep -q "Press number\|Zorps\|═" && fail "TERM=$term: the menu stays on the screen after $way: $(e2e_screen)"
    e2e_screen_sgr | grep -q $'\e\[44m' && fail "TERM=$term: blue left on the screen after $way"
  done
done

# A terminal without cursor addressing, like one ncurses does not know, gets
# one line of error, the offer of the line mode and status 1, and nothing of
# the game.
for term in dumb zorps-no-such-terminal; do
  e2e_restart
  E2E_TERM=$term e2e_start "$bin" "$work"
  e2e_wait_for "EXIT=" || fail "TERM=$term: the game did not end"
  e2e_screen | grep -q "^zorps: cannot use this terminal (TERM=$term)$" || fail "TERM=$term: no error line: $(e2e_screen)"
  e2e_screen | grep -q "EXIT=1 " || fail "TERM=$term: exit status $(e2e_screen | grep EXIT=)"
  e2e_screen | grep -qx "Try 'zorps --plain' to play the game as lines of plain text." ||
    fail "TERM=$term: the line mode not offered: $(e2e_screen)"
  [ "$(e2e_screen | grep -c .)" = 3 ] || fail "TERM=$term: more than the error was shown: $(e2e_screen)"
done
# An empty TERM is named as not set; a name with control bytes is shown with
# them escaped, never sent to the terminal.
# TERM | the error line
while IFS='|' read -r term want; do
  e2e_restart
  E2E_ENV="TERM=$(printf "$term")" e2e_start "$bin" "$work"
  e2e_wait_for "EXIT=1 " || fail "TERM=$term: the game did not end with status 1"
  e2e_screen | grep -qxF "$want" || fail "TERM=$term: no \"$want\": $(e2e_screen)"
done <<'CASES'
|zorps: cannot use this terminal (TERM is not set)
no\033[2Jsuch|zorps: cannot use this terminal (TERM=no\x1b[2Jsuch)
CASES

# Where the game asked the terminal to grow, it asks for the old size again
# at the end; where it asked nothing, it asks nothing. sizes_asked starts the
# game in a COLS x ROWS window, makes it NEWCOLS x NEWROWS at the notice,
# quits with 4, and leaves the size requests sent, in order, in $sent.
sizes_asked() {
  e2e_restart
  E2E_DELAY=0.5 e2e_start "$bin" "$work" "$1" "$2"
  e2e_count_bytes "$E2E_TMP/sent"
  e2e_wait_for "needs 80 x 24, this terminal is $1 x $2" || fail "no notice at $1 x $2"
  e2e_resize "$3" "$4" || fail "no resize to $3 x $4"
  e2e_wait_for "Press number of your choice" || fail "no menu after resizing to $3 x $4"
  e2e_keys 4
  e2e_wait_for "EXIT=0" || fail "choice 4 did not end the game"
  sent=$(cat -v "$E2E_TMP/sent" | grep -o '\^\[\[8;[0-9;]*t' | tr '\n' ' ')
}
sizes_asked 80 23 80 25
[ "$sent" = "^[[8;25;80t ^[[8;23;80t " ] || fail "80 x 23: the game asked for $sent, not 80 x 25 and the old size again"
# A window the player has made larger since is left as it is.
sizes_asked 80 23 100 30
[ "$sent" = "^[[8;25;80t " ] || fail "the game asked for $sent in a window the player had made larger"
# Too narrow but tall enough: the request keeps the rows the window has.
sizes_asked 70 30 80 30
[ "$sent" = "^[[8;30;80t ^[[8;30;70t " ] || fail "70 x 30: the game asked for $sent, not 80 x 30 and the old size again"
e2e_restart
E2E_DELAY=0.5 e2e_start "$bin" "$work"
e2e_count_bytes "$E2E_TMP/sent2"
e2e_wait_for "Press number of your choice" || fail "no menu"
e2e_keys 4
e2e_wait_for "EXIT=0" || fail "choice 4 did not end the game"
grep -qE $'\e\\[8;[0-9]+;[0-9]+t' "$E2E_TMP/sent2" && fail "a size was asked for in a terminal of 80 x 25"

# Ctrl+Z from a shell with job control suspends the game; fg brings it back repainted.
e2e_restart
e2e_start_shell
sleep 0.3
e2e_keys "cd '$work' && '$bin'" Enter
e2e_wait_for "Press number of your choice" || fail "no menu from the shell"
e2e_keys C-z
e2e_wait_for "Stopped" || fail "Ctrl+Z did not suspend the game"
e2e_keys clear Enter
sleep 0.3
e2e_screen | grep -q "Press number" && fail "the shell did not get the terminal back"
e2e_keys fg Enter
e2e_wait_for "Press number of your choice" || fail "no repaint after fg"
for i in $(seq 1 40); do
  [ "$(tm display-message -p -t game '#{keypad_flag}')" = 1 ] && break
  sleep 0.05
done
[ "$(tm display-message -p -t game '#{keypad_flag}')" = 1 ] || fail "keypad mode not back on after fg"
# A window made smaller while the game is stopped: the game was not told
# (the shell had the terminal), so coming back must look at the size itself.
e2e_keys C-z
e2e_wait_for "Stopped" || fail "the second Ctrl+Z did not suspend the game"
e2e_resize 80 23 || fail "no resize to 80 x 23"
e2e_keys fg Enter
e2e_wait_for "needs 80 x 24, this terminal is 80 x 23" || fail "no notice after fg in a smaller window"
e2e_resize 80 25 || fail "no resize back to 80 x 25"
e2e_wait_for "Press number of your choice" || fail "no menu after growing the window again"
e2e_keys 4
e2e_wait_for '$ ' || fail "no prompt after quitting"

# A terminal that says it is 65535 x 65535, at the start and during a game:
# the game goes on, and the word added is saved at the end.
e2e_restart
e2e_tempdir huge
printf '\001\000\001HELLO' >"$huge/ZWORDS.ZOR"
cat >"$huge/starter" <<SH
#!/bin/sh
stty rows 65535 cols 65535
exec "$bin"
SH
chmod +x "$huge/starter"
e2e_start "$huge/starter" "$huge"
e2e_settle
e2e_screen | grep -q "EXIT=" && fail "65535 x 65535 at the start ended the game: $(e2e_screen)"
e2e_resize 81 25 || fail "no resize to 81 x 25"
add_level
stty -F "$(tm display-message -p -t game '#{pane_tty}')" rows 65535 cols 65535
e2e_settle
e2e_screen | grep -q "EXIT=" && fail "65535 x 65535 during a game ended it: $(e2e_screen)"
e2e_resize 80 25 || fail "no resize back to 80 x 25"
e2e_wait_for "║ LEVEL" || fail "no play screen after 65535 x 65535"
e2e_keys C-c
e2e_expect_restored $((128 + 2))
cmp -s "$huge/ZWORDS.ZOR" <(printf '\002\000\001HELLO\001LEVEL') || fail "not saved after 65535 x 65535: $(od -c "$huge/ZWORDS.ZOR")"

# A non-blocking output whose terminal takes nothing for a while (output
# stopped with Ctrl+S): the update waits and goes out whole after Ctrl+Q,
# and a resize meanwhile is not lost.
e2e_restart
cat >"$huge/nonblocking" <<SH
#!/bin/sh
stty ixon -ixany
exec perl -MFcntl -e 'my \$f = fcntl(STDOUT, F_GETFL, 0) or die; fcntl(STDOUT, F_SETFL, \$f | O_NONBLOCK) or die; exec @ARGV or die' "$bin"
SH
chmod +x "$huge/nonblocking"
e2e_start "$huge/nonblocking" "$work"
e2e_wait_for "Press number of your choice" || fail "non-blocking: no menu"
e2e_keys C-s
e2e_keys 3
e2e_keys C-q
e2e_wait_for "Enter number of your choice" || fail "non-blocking: the update was lost while the output was stopped"
e2e_settle
e2e_screen | grep -q "Word List Maintenance" || fail "non-blocking: the screen is torn: $(e2e_screen)"
# Back to the main menu while stopped, and a larger window meanwhile.
e2e_keys C-s
e2e_keys 3
e2e_resize 90 27 || fail "non-blocking: no resize to 90 x 27"
e2e_keys C-q
for _ in $(seq 1 100); do
  [ "$(e2e_screen | grep -n "4. Quit" | cut -d: -f1)" = 17 ] && break
  sleep 0.05
done
[ "$(e2e_screen | grep -n "4. Quit" | cut -d: -f1)" = 17 ] || fail "non-blocking: the resize was lost while the output was stopped: $(e2e_screen)"
e2e_keys 4
e2e_expect_restored 0

# No terminal at all.
out=$(cd "$work" && "$bin" </dev/null 2>&1 >/dev/null)
rc=$?
[ $rc = 1 ] || fail "without a terminal the exit status is $rc"
printf '%s' "$out" | grep -q "needs a terminal" || fail "without a terminal: $out"
# A word list that cannot be read: the two lines stay readable on the normal
# screen, the reason follows them (standard error), status 1.
e2e_restart
e2e_tempdir bad
printf '\005\000\001AB' >"$bad/ZWORDS.ZOR"
e2e_start "$bin" "$bad"
e2e_expect_restored 1
e2e_screen | grep -q "^Error trying to read ZWORDS.ZOR file$" || fail "read failure: first line missing"
e2e_screen | grep -A1 "^Error trying to read ZWORDS.ZOR file$" | grep -q "^Program stopping.$" || fail "read failure: second line missing"
e2e_screen | grep -A1 "^Program stopping.$" | grep -q "^zorps: could not read ZWORDS.ZOR: the file ends before word 1 of 5$" ||
  fail "read failure: no reason after the two lines: $(e2e_screen)"
cmp -s "$bad/ZWORDS.ZOR" <(printf '\005\000\001AB') || fail "read failure changed the file"
echo "terminal: ok"
