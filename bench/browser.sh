#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the word list screens from the player's side: the bytes sent to the
# terminal for one arrow move and one PgDn in the word browser, and the CPU
# used while the browser, the word list menu and the add-words screen wait.
# Usage: bench/browser.sh [path/to/zorps]  (default: a Release build in build/)
source "$(dirname "$0")/lib.sh"
[ -f "$list" ] || { echo "no word list beside the game: $list" >&2; exit 1; }
cp "$list" "$work/"

E2E_DELAY=0.5 e2e_start "$bin" "$work"
e2e_count_bytes "$bytes"
e2e_wait_for "Press number of your choice" >/dev/null || exit 1
pid=$(e2e_pid)
e2e_keys 3
e2e_wait_for "Enter number of your choice" >/dev/null || exit 1
e2e_quiet
printf 'CPU seconds used in 3 s waiting at the word list menu: %6.2f\n' "$(e2e_idle_cpu)"

e2e_keys 1
e2e_wait_for "Del to delete, Esc to end" >/dev/null || exit 1
e2e_quiet
printf 'CPU seconds used in 3 s waiting in the browser:        %6.2f\n' "$(e2e_idle_cpu)"
printf 'bytes written for one arrow move (Down):               %6d\n' "$(e2e_bytes_for Down)"
printf 'bytes written for one arrow move (Right):              %6d\n' "$(e2e_bytes_for Right)"
printf 'bytes written for one PgDn (a whole new page):         %6d\n' "$(e2e_bytes_for NPage)"

e2e_keys Escape
e2e_wait_for "Enter number of your choice" >/dev/null || exit 1
e2e_keys 2
e2e_wait_for "Press <Return> at the beginning of a line to end." >/dev/null || exit 1
e2e_quiet
printf 'CPU seconds used in 3 s waiting on the add-words screen:%5.2f\n' "$(e2e_idle_cpu)"
