#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures what a player feels of the terminal path: CPU used while the game
# waits for a key, and the bytes it sends to the terminal (the whole menu, the
# whole play screen of a new game, one typed letter).
# Usage: bench/terminal.sh [path/to/zorps]  (default: a Release build in build/)
source "$(dirname "$0")/lib.sh"
[ -f "$list" ] && cp "$list" "$work/"

E2E_DELAY=0.5 e2e_start "$bin" "$work"
e2e_count_bytes "$bytes"
e2e_wait_for "Press number of your choice" >/dev/null || exit 1
e2e_quiet
pid=$(e2e_pid)
printf 'bytes written for the whole main menu:          %6d\n' "$(e2e_size)"

printf 'CPU seconds used in 3 s waiting at the menu:    %6.2f\n' "$(e2e_idle_cpu)"

start=$(e2e_size)
e2e_keys x
e2e_quiet
printf 'bytes written after a key that changes nothing: %6d\n' "$(( $(e2e_size) - start ))"

# A hostile paste: one escape sequence a megabyte long, dropped whole. The
# figure is the CPU it takes (the game answers no key meanwhile).
{ printf '\033['; head -c 1000000 /dev/zero | tr '\0' '1'; printf 'A'; } >"$work/paste"
before=$(e2e_cpu "$pid")
tm load-buffer -b paste "$work/paste"
tm paste-buffer -r -d -b paste -t game
last=-1
while :; do
  sleep 0.5
  now=$(e2e_cpu "$pid")
  [ "$now" = "$last" ] && break
  last=$now
done
printf 'CPU seconds to drop a pasted 1 MB escape sequence: %4.2f\n' "$(awk -v a="$last" -v b="$before" 'BEGIN { print a - b }')"

if [ -n "${ZORPS_BENCH_GAME:-1}" ] && [ -s "$work/ZWORDS.ZOR" ]; then
  start=$(e2e_size)
  e2e_keys 1
  e2e_wait_for "Your Guess" >/dev/null || exit 0
  e2e_quiet
  printf 'bytes written for a full play screen (first draw):%5d\n' "$(( $(e2e_size) - start ))"
  printf 'CPU seconds used in 3 s waiting in Your Guess:  %6.2f\n' "$(e2e_idle_cpu)"
  start=$(e2e_size)
  e2e_keys a
  e2e_quiet
  printf 'bytes written for one letter typed in Your Guess:%5d\n' "$(( $(e2e_size) - start ))"
fi
