#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game in tmux: keys the terminal sends as escape sequences (the
# keypad in application mode, Alt+letter, a sequence split in two, a pasted one
# that never ends), Ctrl+L, and the screen kept up to date by changes alone
# against one painted whole.
source "$(dirname "$0")/lib.sh"
export E2E_REPORT=1
bin=$1
e2e_tempdir work
printf '\001\000\001HELLO' >"$work/ZWORDS.ZOR"   # one word: HELLO is the secret
bytes=$E2E_TMP/bytes

# Writes junk over the screen, has the game paint it whole with Ctrl+L, and
# checks the result (text and colours) equals the screen as it was.
same_after_repaint() {
  local incremental
  e2e_settle
  incremental=$(e2e_screen_sgr)
  printf '\033[2J\033[HJUNK\033[5;5HMORE JUNK' >"$(tm display-message -p -t game '#{pane_tty}')"
  e2e_wait_for "MORE JUNK" || fail "junk not shown"
  e2e_keys C-l
  e2e_wait_for "╔" || fail "Ctrl+L did not paint the screen again"
  e2e_settle
  [ "$(e2e_screen_sgr)" = "$incremental" ] || {
    diff <(printf '%s\n' "$incremental" | cat -v) <(e2e_screen_sgr | cat -v) >&2
    fail "the screen painted whole differs from the one kept by changes"
  }
}

# tmux-256color names no keypad keys, yet the game puts the keypad in
# application mode, where tmux sends ESC O q for keypad 1 and ESC O M for Enter.
e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "no menu"
[ "$(tm display-message -p -t game '#{keypad_flag}')" = 1 ] || fail "the keypad is not in application mode"
e2e_keys KP1
e2e_wait_for "Your Guess" || fail "keypad 1 did not choose 1 at the menu"
e2e_wait_for "Enter a 5-letter word." || fail "no prompt"

# Alt+X (ESC x at once), an arrow split after its ESC [, and keypad digits:
# no give-up question, and nothing typed into the box.
e2e_keys M-x
tm send-keys -t game -H 1b 5b
sleep 0.2
tm send-keys -t game -H 41
e2e_keys KP5 l
e2e_wait_for "L----" || fail "a letter after the sequences did not arrive"
e2e_screen | grep -q "Do you really want to stop?" && fail "a sequence was taken for Esc"
e2e_screen | sed -n 4p | grep -q "║   L----    ║" || fail "part of a sequence was typed: $(e2e_screen | sed -n 4p)"

# A pasted sequence that never ends (ESC [ and 2 MB of digits) is dropped as
# it arrives: the game's memory does not grow with it, no digit is typed,
# and the keys after it (a control character ends it) come through.
pid=$(e2e_pid)
e2e_load_unended_sequence 2 "$work/paste"
before=$(e2e_hwm "$pid")
tm paste-buffer -r -d -b paste -t game
e2e_keys C-l e
e2e_wait_for "LE---" || fail "a key after a long pasted sequence did not arrive"
grown=$(( $(e2e_hwm "$pid") - before ))
[ "$grown" -lt 1024 ] || fail "a 2 MB pasted sequence grew the game's peak memory by $grown KiB"

# A miss, a letter erased, a few typed: the screen kept by changes alone
# must equal the same screen painted whole (Ctrl+L) after junk was written over it.
e2e_keys v e l KPEnter
e2e_wait_for "Unknown word." || fail "keypad Enter did not play the word"
e2e_keys y
e2e_wait_for "║ LEVEL   3║" || fail "miss not recorded"
e2e_keys h e x BSpace
e2e_wait_for "HE---" || fail "typed letters not shown"
same_after_repaint

# One typed letter sends few bytes: the changed cell and the cursor, not the screen.
e2e_count_bytes "$bytes"
sleep 0.3
start=$(e2e_size)
e2e_keys l
e2e_wait_for "HEL--" || fail "letter not shown"
e2e_quiet
sent=$(( $(e2e_size) - start ))
[ "$sent" -gt 0 ] && [ "$sent" -le 33 ] || fail "one typed letter sent $sent bytes (at most 33 expected)"

# Keypad Enter plays the word like Enter.
e2e_keys l o KPEnter
e2e_wait_for "You guessed the word!" || fail "keypad Enter did not play the word"
e2e_screen | grep -q "Do you really want to stop?" && fail "keypad Enter was taken for Esc"
same_after_repaint  # the frames turned red: a change of colour alone
e2e_keys x
e2e_wait_for "Do you want to play another game?" || fail "no play-again question"
e2e_keys n
e2e_wait_for "Press number of your choice" || fail "no menu after the series"
e2e_keys KP4
e2e_expect_restored 0
echo "keys: ok"
