#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game on lesser terminals: 8 colours, no colours, no UTF-8 locale,
# descriptions without clear or without rmacs.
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

# Descriptions that lack a string the writer uses, compiled into a terminfo
# folder of the test's own.
e2e_tempdir terminfo
cat >"$terminfo/zorps.src" <<'SRC'
zorps-noclear|tmux without clear or an alternate screen,
	clear@, smcup@, rmcup@, use=tmux-256color,
zorps-normacs|tmux with smacs but without rmacs,
	rmacs@, use=tmux-256color,
SRC
tic -x -o "$terminfo" "$terminfo/zorps.src" || fail "tic could not compile the test's descriptions"
# A starter that leaves the shell's text on the screen first.
cat >"$terminfo/after-text" <<SH
#!/bin/sh
for i in \$(seq 1 24); do echo "OLD SHELL TEXT \$i"; done
exec "$bin"
SH
chmod +x "$terminfo/after-text"

# Without clear (and without colours, so blank cells are the terminal's
# own): the menu covers the shell's text, also after Ctrl+L, and the end
# leaves a blank screen.
e2e_restart
E2E_REPORT=1 E2E_TERM=zorps-noclear E2E_ENV="TERMINFO=$terminfo NO_COLOR=1" e2e_start "$terminfo/after-text" "$work"
e2e_wait_for "Press number of your choice" || fail "no clear: no menu"
e2e_settle
e2e_screen | grep -q "OLD SHELL" && fail "no clear: the shell's text shows through the menu: $(e2e_screen)"
e2e_keys C-l
e2e_settle
e2e_screen | grep -q "OLD SHELL" && fail "no clear: the shell's text is back after Ctrl+L"
e2e_keys 4
e2e_wait_for "EXIT=0" || fail "no clear: choice 4 did not end the game"
e2e_screen | grep -q "OLD SHELL\|Press number\|═" && fail "no clear: the screen is not blank at the end: $(e2e_screen)"

# smacs without rmacs: no line drawing at all (it could not be switched off
# again), frames in ASCII, text in the normal set.
e2e_restart
E2E_LANG=C E2E_TERM=zorps-normacs E2E_ENV="TERMINFO=$terminfo" e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "no rmacs: no menu"
e2e_settle
e2e_screen | grep -q "+-----------" || fail "no rmacs: frames not in ASCII: $(e2e_screen | sed -n 5p)"
tm capture-pane -p -e -t game | grep -q $'\016' && fail "no rmacs: cells went out in the line-drawing set: $(tm capture-pane -p -e -t game | sed -n 5,6p | cat -v)"
echo "fallbacks: ok"
