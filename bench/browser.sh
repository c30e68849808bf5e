#!/usr/bin/env bash
# Measures the word list screens from the player's side: the bytes sent to the
# terminal for one arrow move and one PgDn in the word browser, and the CPU
# used while the browser, the word list menu and the add-words screen wait.
# Usage: bench/browser.sh [path/to/zorps]  (default: a Release build in build/)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${1:-}" ]; then
  "$root/play" --build-only >/dev/null || exit 1
fi
bin=$(realpath "${1:-$root/build/zorps}")
source "$root/tests/e2e/lib.sh"
e2e_tempdir work
list=$(dirname "$bin")/ZWORDS.ZOR
[ -f "$list" ] || { echo "no word list beside the game: $list" >&2; exit 1; }
cp "$list" "$work/"
bytes=$work/bytes

# CPU seconds the game uses while it sits waiting for 3 seconds.
idle_cpu() {
  local before after
  before=$(e2e_cpu "$pid")
  sleep 3
  after=$(e2e_cpu "$pid")
  awk -v a="$after" -v b="$before" 'BEGIN { print a - b }'
}

size() { stat -c %s "$bytes" 2>/dev/null || echo 0; }
# Waits until the byte count has not changed for 300 ms.
quiet() {
  local last=-1 now
  while :; do
    now=$(size)
    [ "$now" = "$last" ] && return
    last=$now
    sleep 0.3
  done
}
# Bytes written for the keys given.
bytes_for() {
  local start
  quiet
  start=$(size)
  e2e_keys "$@"
  quiet
  echo $(( $(size) - start ))
}

E2E_DELAY=0.5 e2e_start "$bin" "$work"
e2e_count_bytes "$bytes"
e2e_wait_for "Press number of your choice" >/dev/null || exit 1
pid=$(e2e_pid)
e2e_keys 3
e2e_wait_for "Enter number of your choice" >/dev/null || exit 1
quiet
printf 'CPU seconds used in 3 s waiting at the word list menu: %6.2f\n' "$(idle_cpu)"

e2e_keys 1
e2e_wait_for "Del to delete, Esc to end" >/dev/null || exit 1
quiet
printf 'CPU seconds used in 3 s waiting in the browser:        %6.2f\n' "$(idle_cpu)"
printf 'bytes written for one arrow move (Down):               %6d\n' "$(bytes_for Down)"
printf 'bytes written for one arrow move (Right):              %6d\n' "$(bytes_for Right)"
printf 'bytes written for one PgDn (a whole new page):         %6d\n' "$(bytes_for NPage)"

e2e_keys Escape
e2e_wait_for "Enter number of your choice" >/dev/null || exit 1
e2e_keys 2
e2e_wait_for "Press <Return> at the beginning of a line to end." >/dev/null || exit 1
quiet
printf 'CPU seconds used in 3 s waiting on the add-words screen:%5.2f\n' "$(idle_cpu)"
