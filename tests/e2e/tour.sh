#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game in tmux: the whole instructions tour with ordinary keys, from
# the main menu and back to it; Esc at a prompt returns at once.
source "$(dirname "$0")/lib.sh"
export E2E_REPORT=1
bin=$1
e2e_tempdir work
[ -n "${2:-}" ] && cp "$2" "$work/ZWORDS.ZOR"

prompt="Press any key to continue or ESC to stop ==>"
row() { e2e_screen | sed -n "${1}p"; }
sgr_row() { e2e_screen_sgr | sed -n "${1}p"; }
# The frame at ROW is drawn red (SGR 31) where its top-left corner stands.
red_frame_on() { sgr_row "$1" | grep -q $'\e\[31m╔' || fail "$2: frame on row $1 not red: $(sgr_row "$1" | cat -v)"; }
# Waits for the prompt again after a key (the screen has changed first).
next_screen() {
  local before
  before=$(e2e_screen)
  e2e_keys "$@"
  for _ in $(seq 1 200); do
    [ "$(e2e_screen)" != "$before" ] && break
    sleep 0.05
  done
  e2e_settle
}

e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "no menu"
e2e_keys 2
e2e_wait_for "Welcome to The Game of Zorps!" || fail "no welcome screen"
e2e_settle
[ "$(row 2)" = "                Welcome to The Game of Zorps!" ] || fail "heading: $(row 2)"
[ "$(row 25)" = "              $prompt" ] || fail "prompt: $(row 25)"
[ "$(tm display-message -p -t game '#{cursor_y},#{cursor_x},#{cursor_flag}')" = "24,59,1" ] ||
  fail "cursor not waiting after the prompt: $(tm display-message -p -t game '#{cursor_y},#{cursor_x},#{cursor_flag}')"

next_screen Space
e2e_wait_for "Press any key to continue" || fail "no play screen"
row 24 | grep -q "^║                          Press any key to continue  " || fail "play screen message: $(row 24)"
row 2 | grep -q "Your Guess.*Known Letters.*Score" || fail "play screen top boxes: $(row 2)"
row 7 | grep -q "Possible Letters:" || fail "no Possible Letters box: $(row 7)"
row 12 | grep -q "Untried Letters:" || fail "no Untried Letters box: $(row 12)"
row 17 | grep -q "Notes:" || fail "no Notes box: $(row 17)"
e2e_screen_sgr | grep -q $'\e\[31m' && fail "the play screen shows red"

# Screens 3 to 12, each with its box framed red; arrows and letters go on too.
next_screen a
red_frame_on 1 "Your Guess"
[ "$(row 25)" = "              $prompt" ] || fail "prompt on screen 3: $(row 25)"
next_screen Up
red_frame_on 1 "Known Letters"
next_screen Enter
red_frame_on 1 "Score"
next_screen Space
red_frame_on 1 "Known Letters again"
next_screen Space
red_frame_on 6 "Possible Letters"
next_screen Space
red_frame_on 11 "Untried Letters"
next_screen Space
red_frame_on 1 "guess list"
row 21 | grep -q "^   ║ -----  35║" || fail "guess list row 20: $(row 21)"
next_screen Space
red_frame_on 6 "Possible Letters again"
next_screen Space
red_frame_on 16 "Notes"
next_screen Space
red_frame_on 23 "message box"
row 25 | grep -q "^╚═════════════$prompt ═*╝$" || fail "prompt over the message box: $(row 25)"
next_screen Space
e2e_wait_for "Now it is time to start the game. Press any key." || fail "no closing screen"
[ "$(row 19)" = "      Now it is time to start the game. Press any key." ] || fail "closing line: $(row 19)"
e2e_keys Space
e2e_wait_for "Press number of your choice" || fail "the tour did not return to the menu"

# Esc at a prompt returns to the menu at once.
e2e_keys 2
e2e_wait_for "Welcome to The Game of Zorps!" || fail "no second tour"
next_screen Space
e2e_wait_for "Press any key to continue" || fail "no play screen"
next_screen Space
red_frame_on 1 "Your Guess"
e2e_keys Escape
e2e_wait_for "Press number of your choice" || fail "Esc did not end the tour"
sleep 0.1

e2e_keys 4
e2e_expect_restored 0
echo "tour: ok"
