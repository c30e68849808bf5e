#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a hostile paste costs the game: ESC [ and 16 MB of digits, a control
# sequence that never ends, pasted into tmux while the game waits at the menu.
# Prints the CPU seconds the game uses until it is quiet again and its peak
# memory (VmHWM) before and after; then checks that a key still comes through.
# Usage: bench/paste.sh [path/to/zorps] [megabytes]  (default: a Release build in build/, 16)
source "$(dirname "$0")/lib.sh"
megabytes=${2:-16}
[ -f "$list" ] && cp "$list" "$work/"

e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" >/dev/null || exit 1
pid=$(e2e_pid)
e2e_load_unended_sequence "$megabytes" "$work/paste"
before_cpu=$(e2e_cpu "$pid")
before_hwm=$(e2e_hwm "$pid")
tm paste-buffer -r -d -b paste -t game
# Quiet: the CPU figure has not moved for a second (the paste is all read).
last=-1
while :; do
  sleep 1
  now=$(e2e_cpu "$pid")
  [ "$now" = "$last" ] && break
  last=$now
done
after_hwm=$(e2e_hwm "$pid")
printf 'CPU seconds to drop a pasted %d MB unfinished escape sequence: %.2f\n' "$megabytes" \
  "$(awk -v a="$last" -v b="$before_cpu" 'BEGIN { print a - b }')"
printf 'peak memory before the paste: %d KiB, after: %d KiB (grown by %d KiB)\n' \
  "$before_hwm" "$after_hwm" "$((after_hwm - before_hwm))"
# The menu still answers: 2 opens the instructions.
e2e_keys 2
e2e_wait_for "The aim of the game" >/dev/null || { echo "no key came through after the paste" >&2; exit 1; }
echo "a key after the paste came through"
