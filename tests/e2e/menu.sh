#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game in tmux: the menu with its glyphs and colours, quitting with 4.
source "$(dirname "$0")/lib.sh"
export E2E_REPORT=1
bin=$1
e2e_tempdir work
[ -n "${2:-}" ] && cp "$2" "$work/ZWORDS.ZOR"

e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "menu did not appear"
e2e_settle
screen=$(e2e_screen)
line() { printf '%s\n' "$screen" | sed -n "${1}p"; }
[ "$(line 5)" = "                   ╔═══════════════════════════════════════╗" ] || fail "top frame: $(line 5)"
[ "$(line 16)" = "                   ║               4. Quit                 ║" ] || fail "quit line: $(line 16)"
line 20 | grep -q "^                   ╚═══*╝$" || fail "bottom frame: $(line 20)"
printf '%s\n' "$screen" | grep -q "The Game of Zorps" || fail "title missing"
# Bright white on blue: SGR 97 (or 1;37) with 44.
sgr=$(e2e_screen_sgr)
printf '%s' "$sgr" | grep -q $'\e\[97m' || fail "frame is not bright white: $(printf '%s' "$sgr" | cat -v)"
printf '%s' "$sgr" | grep -q $'\e\[44m' || fail "background is not blue: $(printf '%s' "$sgr" | cat -v)"

# Keys that do nothing at the menu.
e2e_keys a Enter Escape Up 9
sleep 0.3
e2e_settle
[ "$(e2e_screen)" = "$screen" ] || fail "ignored keys changed the menu"
e2e_screen | grep -q EXIT= && fail "the game ended on an ignored key"

e2e_keys 4
e2e_expect_restored 0
echo "menu: ok"
