#!/usr/bin/env bash
# The real game in tmux: a terminal too small, resizing, SIGTERM and no terminal.
source "$(dirname "$0")/lib.sh"
export E2E_REPORT=1
bin=$1
e2e_tempdir work
[ -n "${2:-}" ] && cp "$2" "$work/ZWORDS.ZOR"

# Too small: the notice names both sizes, keys are dropped, and the menu comes after resizing.
e2e_start "$bin" "$work" 80 24
e2e_wait_for "needs 80 x 25, this terminal is 80 x 24" || fail "no notice in an 80 x 24 terminal"
e2e_keys 4
sleep 0.2
e2e_screen | grep -q EXIT= && fail "a key typed at the notice reached the game"
tm resize-window -t game -x 80 -y 25
e2e_wait_for "Press number of your choice" || fail "menu did not appear after resizing"

# A larger terminal centres the screen.
tm resize-window -t game -x 90 -y 27
e2e_wait_for "Press number of your choice"
# The pane is resized and the game repaints some moments after the command:
# wait for the repaint rather than take the screen of the old size.
for _ in $(seq 1 100); do
  row=$(e2e_screen | grep -n "4. Quit" | cut -d: -f1)
  [ "$row" = 17 ] && break
  sleep 0.05
done
e2e_settle
row=$(e2e_screen | grep -n "4. Quit" | cut -d: -f1)
[ "$row" = 17 ] || { tm display -p -t game "#{window_width}x#{window_height}"; e2e_screen; fail "screen not centred vertically (row $row)"; }
e2e_screen_sgr | head -n 1 | grep -q $'\e\[44m' || fail "the area around the screen does not show the blue border"
e2e_screen | sed -n 17p | grep -q "^                        ║               4. Quit                 ║ *$" || fail "screen not centred horizontally: $(e2e_screen | sed -n 17p)"
tm resize-window -t game -x 80 -y 25
e2e_settle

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
e2e_keys 4
e2e_wait_for '$ ' || fail "no prompt after quitting"

# No terminal at all.
out=$(cd "$work" && "$bin" </dev/null 2>&1 >/dev/null)
rc=$?
[ $rc = 1 ] || fail "without a terminal the exit status is $rc"
printf '%s' "$out" | grep -q "needs a terminal" || fail "without a terminal: $out"
# A word list that cannot be read: the two lines stay readable on the normal screen, status 0.
e2e_restart
e2e_tempdir bad
printf '\005\000\001AB' >"$bad/ZWORDS.ZOR"
e2e_start "$bin" "$bad"
e2e_expect_restored 0
e2e_screen | grep -q "^Error trying to read ZWORDS.ZOR file$" || fail "read failure: first line missing"
e2e_screen | grep -q "^Program stopping.$" || fail "read failure: second line missing"
cmp -s "$bad/ZWORDS.ZOR" <(printf '\005\000\001AB') || fail "read failure changed the file"
echo "terminal: ok"
