#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game on lesser terminals: 8 colours, no colours, no UTF-8 locale.
source "$(dirname "$0")/lib.sh"
bin=$1
e2e_tempdir work

# 8 colours: bright white shows as bold white, the background stays blue.
E2E_TERM=xterm e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "8 colours: no menu"
e2e_settle
sgr=$(e2e_screen_sgr)
printf '%s' "$sgr" | grep -q $'\e\[1m' || fail "8 colours: no bold for bright white"
printf '%s' "$sgr" | grep -q $'\e\[44m' || fail "8 colours: no blue background"
e2e_screen | grep -q "╔═══" || fail "8 colours: frames lost their glyphs"

# 8 colours where bold may not brighten: light blue (a guess with no common
# letter) must not go out as bold blue on the blue background.
e2e_restart
e2e_tempdir one
printf '\001\000\001HELLO' >"$one/ZWORDS.ZOR"
E2E_TERM=xterm e2e_start "$bin" "$one"
e2e_wait_for "Press number of your choice" || fail "8 colours: no menu"
e2e_keys 1
e2e_wait_for "Enter a 5-letter word." || fail "8 colours: no play screen"
e2e_keys q u i c k Enter
e2e_wait_for "Unknown word." || fail "8 colours: no question"
e2e_keys y
e2e_wait_for "║ QUICK   0║" || fail "8 colours: guess not recorded"
e2e_settle
row=$(e2e_screen_sgr | sed -n 2p)
printf '%s' "$row" | grep -q $'\e\[34mQUICK' && fail "8 colours: crossed-off letters in blue on blue"
printf '%s' "$row" | grep -q $'\e\[36mQUICK' || fail "8 colours: crossed-off letters not in cyan: $(printf '%s' "$row" | cat -v)"

# No colours at all: the menu still shows, with no colour codes.
e2e_restart
E2E_TERM=vt100 e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "no colours: no menu"
e2e_settle
e2e_screen_sgr | grep -q $'\e\[4[0-7]m' && fail "no colours: a colour was sent"

# A locale that is not UTF-8: frames come from the terminal's line-drawing set.
e2e_restart
E2E_LANG=C e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "not UTF-8: no menu"
e2e_settle
# tmux keeps such cells as the set's letters (l q k x m j) with a line-drawing flag.
e2e_screen | grep -q "lqqqqqqqqq" || fail "not UTF-8: frames not drawn with line drawing: $(e2e_screen | sed -n 5p)"
e2e_screen | grep -q "4. Quit" || fail "not UTF-8: text missing"
# The browser's marks around the highlighted word have no line-drawing
# stand-in: they go out as > and <.
e2e_restart
E2E_LANG=C e2e_start "$bin" "$one"
e2e_wait_for "Press number of your choice" || fail "not UTF-8: no menu"
e2e_keys 3
e2e_wait_for "Word List Maintenance" || fail "not UTF-8: no word list menu"
e2e_keys 1
e2e_wait_for ">HELLO<" || fail "not UTF-8: the highlight's marks are not > and <: $(e2e_screen | sed -n 2p)"
echo "fallbacks: ok"
