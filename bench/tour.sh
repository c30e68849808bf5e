#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the CPU the game uses while a screen of the instructions tour waits
# for a key (3 s each; the target is 0.00 s), and the bytes each screen sends.
# Usage: bench/tour.sh [path/to/zorps]  (default: a Release build in build/)
source "$(dirname "$0")/lib.sh"
[ -f "$list" ] && cp "$list" "$work/"

# Sends a key, waits until the screen has changed and shows TEXT, then prints
# the bytes sent for it and the CPU used while it waits.
screen() {
  local name=$1 key=$2 text=$3 start before i
  start=$(e2e_size)
  before=$(e2e_screen)
  e2e_keys "$key"
  for i in $(seq 1 200); do
    [ "$(e2e_screen)" != "$before" ] && break
    sleep 0.05
  done
  e2e_wait_for "$text" >/dev/null || { echo "screen '$name' did not appear" >&2; exit 1; }
  e2e_quiet
  printf '%-20s bytes %6d   CPU seconds in 3 s waiting %5s\n' "$name" "$(( $(e2e_size) - start ))" "$(e2e_idle_cpu)"
}

E2E_DELAY=0.5 e2e_start "$bin" "$work"
e2e_count_bytes "$bytes"
e2e_wait_for "Press number of your choice" >/dev/null || exit 1
e2e_quiet
pid=$(e2e_pid)

screen "1 welcome" 2 "Welcome to The Game of Zorps!"
screen "2 play screen" Space "Press any key to continue  "
screen "3 Your Guess" Space "Your Guess"
for n in 4 5 6 7 8; do screen "$n" Space "ESC to stop"; done
screen "9 guess list" Space "The large box at the side"
for n in 10 11 12; do screen "$n" Space "ESC to stop"; done
screen "13 the word list" Space "Now it is time to start the game."
e2e_keys Space
e2e_wait_for "Press number of your choice" >/dev/null || exit 1
e2e_keys 4
