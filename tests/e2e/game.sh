#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game in tmux: a whole game from the main menu to a win and back,
# and a word added during a game that survives SIGTERM.
source "$(dirname "$0")/lib.sh"
export E2E_REPORT=1
bin=$1
e2e_tempdir work
printf '\001\000\001HELLO' >"$work/ZWORDS.ZOR"   # one word: HELLO is the secret

e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "no menu"
e2e_keys 1
e2e_wait_for "Your Guess" || fail "no play screen"
e2e_wait_for "Enter a 5-letter word. <TAB> to change box. <ESC> to end" || fail "no prompt"

# A word the list lacks (lower case, as typed), added with y.
e2e_keys l e v e l
e2e_wait_for "LEVEL" || fail "typed letters not shown"
e2e_keys Enter
e2e_wait_for "Unknown word.  Add it to the dictionary?" || fail "no question for an unknown word"
e2e_keys y
e2e_wait_for "║ LEVEL   3║" || fail "miss not recorded"
e2e_screen | sed -n 4p | grep -q "║    3  ║" || fail "score after the miss: $(e2e_screen | sed -n 4p)"

# The hint: after LEVEL=3 only HELLO fits; the helper names it.
e2e_keys '?'
e2e_wait_for "1 word of the list fits every clue so far. <?> again for the best guess" || fail "no hint count"
e2e_keys '?'
e2e_wait_for "The helper's best guess: HELLO (it may be the word)" || fail "no hint guess: $(e2e_screen | tail -n 3)"

# Keys the terminal sends as escape sequences do nothing in the box (the
# first brings the prompt back).
e2e_keys Up
e2e_wait_for "Enter a 5-letter word. <TAB> to change box. <ESC> to end" || fail "the prompt did not come back"
e2e_keys Left Home DC
# A lone Esc asks about giving up; n goes back with the letters kept.
e2e_keys h e l
e2e_wait_for "HEL--" || fail "letters not shown"
e2e_keys Escape
e2e_wait_for "Do you really want to stop?" || fail "Esc did not ask about giving up"
e2e_keys n
e2e_wait_for "Enter a 5-letter word." || fail "n did not bring the prompt back"
e2e_keys x BSpace l o
e2e_wait_for "HELLO" || fail "Backspace did not erase"
e2e_keys Enter
e2e_wait_for "You guessed the word!" || fail "no win message"
e2e_settle
screen=$(e2e_screen)
printf '%s\n' "$screen" | sed -n 3p | grep -q "║ HELLO  95║" || fail "winning row: $(printf '%s\n' "$screen" | sed -n 3p)"
printf '%s\n' "$screen" | sed -n 4p | grep -q "║   98  ║" || fail "score: $(printf '%s\n' "$screen" | sed -n 4p)"
printf '%s\n' "$screen" | sed -n 24p | grep -q "^║                            You guessed the word!" || fail "message not centred"
# The message box and the score box are framed red.
e2e_screen_sgr | sed -n 23p | grep -q $'\e\[31m╔' || fail "message box not red"

e2e_keys x
e2e_wait_for "Do you want to play another game?" || fail "no play-again question"
e2e_keys q n
e2e_wait_for "Press number of your choice" || fail "no menu after the series"
e2e_keys 4
e2e_expect_restored 0
cmp -s "$work/ZWORDS.ZOR" <(printf '\002\000\001HELLO\001LEVEL') || fail "the added word was not saved: $(od -c "$work/ZWORDS.ZOR")"

# SIGTERM in the middle of a game: the word added before it is saved.
e2e_restart
e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "no menu"
e2e_keys 1
e2e_wait_for "Your Guess" || fail "no play screen"
e2e_keys A B A C K Enter
e2e_wait_for "Unknown word." || fail "no question"
e2e_keys Y
e2e_wait_for "║ ABACK" || fail "guess not recorded"
kill -TERM "$(e2e_pid)"
e2e_expect_restored $((128 + 15))
cmp -s "$work/ZWORDS.ZOR" <(printf '\003\000\001ABACK\001HELLO\001LEVEL') || fail "not saved at SIGTERM: $(od -c "$work/ZWORDS.ZOR")"
echo "game: ok"
