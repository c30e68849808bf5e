#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the deduction boxes on the real terminal path: the bytes sent for
# one toggle in Possible Letters and for one note character, and the CPU used
# while the game waits in Known Letters, Possible Letters and Notes.
# Usage: bench/boxes.sh [path/to/zorps]  (default: a Release build in build/)
source "$(dirname "$0")/lib.sh"
printf '\001\000\001HELLO' >"$work/ZWORDS.ZOR"   # one word: HELLO is the secret

e2e_start "$bin" "$work"
e2e_count_bytes "$bytes"
e2e_wait_for "Press number of your choice" >/dev/null || exit 1
pid=$(e2e_pid)
e2e_keys 1
e2e_wait_for "Your Guess" >/dev/null || exit 1
# Two added guesses: QUERY shares one letter, QUICK none (it crosses off its letters).
e2e_keys Q U E R Y Enter
e2e_wait_for "Add it to the dictionary?" >/dev/null || exit 1
e2e_keys y
e2e_wait_for "QUERY   1" >/dev/null || exit 1
e2e_keys Q U I C K Enter
e2e_wait_for "Add it to the dictionary?" >/dev/null || exit 1
e2e_keys y
e2e_wait_for "QUICK   0" >/dev/null || exit 1
e2e_quiet
printf 'bytes for one letter typed in Your Guess (1 cell):            %6d\n' "$(e2e_bytes_for a)"
e2e_keys BSpace
e2e_quiet

e2e_keys Tab
e2e_wait_for "Enter letter, Backspace to erase" >/dev/null || exit 1
e2e_quiet
printf 'CPU seconds used in 3 s waiting in Known Letters:              %6.2f\n' "$(e2e_idle_cpu)"

e2e_keys Tab
e2e_wait_for "Enter letter to change" >/dev/null || exit 1
e2e_quiet
printf 'CPU seconds used in 3 s waiting in Possible Letters:           %6.2f\n' "$(e2e_idle_cpu)"
printf 'bytes for one toggle in Possible Letters, Z (1 cell changes):  %6d\n' "$(e2e_bytes_for z)"
printf 'bytes for one toggle in Possible Letters, Q (3 cells change):  %6d\n' "$(e2e_bytes_for q)"

e2e_keys Tab
e2e_wait_for "Move with arrows" >/dev/null || exit 1
e2e_quiet
printf 'CPU seconds used in 3 s waiting in Notes:                      %6.2f\n' "$(e2e_idle_cpu)"
printf 'bytes for one note character (1 cell):                         %6d\n' "$(e2e_bytes_for x)"
