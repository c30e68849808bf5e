#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks (Release, in build-bench/) and runs every one of them:
# the word list benchmark, candidates --best and simulate (and import against
# export), start-up and key latency through
# a pty (with PgDn in the browser, and bytes per key against the least any
# writer needs for the same change of the screen), and the tmux scripts (CPU while waiting, bytes sent) of the menu and
# Your Guess, the deduction boxes, the word list screens and the tour. Ends
# with a table of every figure and its target, ready for bench/README.md.
# Arguments go to the word list benchmark (e.g. --benchmark_repetitions=5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/prereq.sh
need_tests
[ -e /usr/include/benchmark/benchmark.h ] || { echo "Missing benchmark.h: install the Debian package libbenchmark-dev (sudo apt install libbenchmark-dev)." >&2; exit 1; }
# shellcheck disable=SC2046
cmake -S . -B build-bench $(generator) -DCMAKE_BUILD_TYPE=Release -DZORPS_BENCH=ON -DZORPS_TESTS=OFF >/dev/null
cmake --build build-bench >/dev/null
game=$root/build-bench/zorps
log=$(mktemp)
trap 'rm -f "$log"' EXIT

failed=()
# Runs one benchmark, showing its output and keeping it for the table.
step() {
  echo "== $*"
  if ! "$@" 2>&1 | tee -a "$log"; then failed+=("$1"); fi
  echo
}
step build-bench/bench/words_bench "$@"
step build-bench/bench/candidates_bench
step bench/simulate.sh
step bench/floors.sh
step build-bench/bench/pty_bench "$game"
step bench/terminal.sh "$game"
step bench/boxes.sh "$game"
step bench/browser.sh "$game"
step bench/tour.sh "$game"
step bench/stats.sh "$game"

# The last number on the first line of the log that holds TEXT.
last() { grep -F -m1 -- "$1" "$log" | grep -oE '[0-9]+(\.[0-9]+)?' | tail -n1 || true; }
# The first number after TEXT on the first line that holds it.
after() {
  grep -F -m1 -- "$1" "$log" |
    awk -v t="$1" '{ s = substr($0, index($0, t) + length(t)); if (match(s, /[0-9]+(\.[0-9]+)?/)) print substr(s, RSTART, RLENGTH) }' || true
}
# A Google Benchmark row: its real time with the unit.
bm() { grep -E -m1 "^$1 " "$log" | awk '{ print $2 " " $3 }' || true; }
# The number after "95th" on the first line that holds TEXT.
p95() { grep -F -m1 -- "$1" "$log" | sed 's/.*95th//' | grep -oE '[0-9]+(\.[0-9]+)?' | head -n1 || true; }
# The first ratio (a number followed by x) on the first line that holds TEXT.
ratio() { grep -F -m1 -- "$1" "$log" | grep -oE '[0-9]+(\.[0-9]+)?x' | head -n1 || true; }
row() { printf '| %s | %s | %s |\n' "$1" "$2" "$3"; }
# A pty_bench bytes line: the bytes, the least for the same change, their ratio.
bytes_of() {
  grep -F -m1 -- "$1" "$log" |
    awk '{ for (i = 1; i <= NF; i++) if ($i == "least") { print $(i - 1) " (least " $(i + 1) "): " $(i + 3) " x"; exit } }' || true
}

tour_cpu=$(grep -E '^[0-9]+ .*CPU seconds in 3 s waiting' "$log" | awk '{ print $NF }' | sort -n | tail -n1 || true)
echo "== Figures for bench/README.md ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'))"
echo
row "Figure" "Measured" "Target"
row "---" "---" "---"
row "CPU in 3 s waiting at the main menu" "$(last 'waiting at the menu:') s" "0.00 s"
row "CPU in 3 s waiting in Your Guess" "$(last 'waiting in Your Guess:') s" "0.00 s"
row "CPU in 3 s waiting in Known Letters" "$(last 'waiting in Known Letters:') s" "0.00 s"
row "CPU in 3 s waiting in Possible Letters" "$(last 'waiting in Possible Letters:') s" "0.00 s"
row "CPU in 3 s waiting in Notes" "$(last 'waiting in Notes:') s" "0.00 s"
row "CPU in 3 s waiting at the word list menu" "$(last 'waiting at the word list menu:') s" "0.00 s"
row "CPU in 3 s waiting in the browser" "$(last 'waiting in the browser:') s" "0.00 s"
row "CPU in 3 s waiting on the add-words screen" "$(last 'waiting on the add-words screen:') s" "0.00 s"
row "CPU in 3 s waiting, worst of the 13 tour screens" "${tour_cpu} s" "0.00 s"
row "Bytes for the whole main menu" "$(last 'bytes written for the whole main menu:')" "one screen"
row "Bytes after a key that changes nothing" "$(last 'bytes written after a key that changes nothing:')" "0"
row "Bytes for a full play screen (first draw of a game)" "$(last 'bytes written for a full play screen')" "one screen"
row "Bytes for one letter typed in Your Guess" "$(last 'bytes written for one letter typed in Your Guess:')" "one changed cell"
row "Bytes for one toggle in Possible Letters (1 cell changes)" "$(last 'Z (1 cell changes):')" "about one letter per changed cell"
row "Bytes for one toggle in Possible Letters (3 cells change)" "$(last 'Q (3 cells change):')" "about one letter per changed cell"
row "Bytes for one note character" "$(last 'bytes for one note character (1 cell):')" "one changed cell"
row "Bytes for one browser move (Down)" "$(last 'one arrow move (Down):')" "two changed words"
row "Bytes for one browser move (Right)" "$(last 'one arrow move (Right):')" "two changed words"
row "Bytes for one browser page (PgDn)" "$(last 'one PgDn (a whole new page):')" "one page of words"
row "Start-up to the drawn menu, 32,767 words (median)" "$(after 'with 32767 words: median') ms" "< 100 ms"
row "Start-up to the drawn menu, 32,767 words (95th percentile)" "$(p95 'with 32767 words:') ms" "< 100 ms"
row "Start-up to the drawn menu, empty list (median)" "$(after 'with 0 words:     median') ms" "(for comparison)"
row "zorps --stats, 100,000 games, against awk computing the same totals" "$(ratio 'zorps --stats, 100000 games')" "<= 1.0x"
row "zorps --stats, 100,000 games, peak memory against awk's" "$(ratio 'peak memory against awk')" "<= 1.5x"
row "zorps --stats, a 100 MB history: peak memory" "$(last 'history: ') KB" "as for 100,000 games"
row "Load of 32,767 words with the prefix index" "$(bm BM_LoadWithPrefixIndex)" "< 10 ms"
row "Floor of a load: read and copy the file" "$(bm BM_ReadAndCopyFloor)" "(for comparison)"
row "Lookup of a listed word" "$(bm BM_IsKnownWordHit)" "< 1 us"
row "Lookup of an unlisted word, 200 words appended" "$(bm BM_IsKnownWordMissWithFullTail)" "< 1 us"
row "Save of 32,767 words, 200 appended" "$(bm BM_SaveWith200Appended)" "< 100 ms"
row "The same save in place (a hard link)" "$(bm BM_SaveInPlaceWith200Appended)" "< 100 ms"
row "Key to screen, game (median)" "$(after 'game, to the last byte:  median') us" ""
row "Key to screen, game (95th percentile)" "$(p95 'game, to the last byte:') us" ""
row "Raw echo through the same pty (median)" "$(after 'raw echo:                median') us" ""
row "Raw echo through the same pty (95th percentile)" "$(p95 'raw echo:') us" ""
row "candidates --best over the bundled list" "$(after 'candidates --best (read, filter, advise, print):') ms" "< 500 ms"
row "simulate, every word of the bundled list played" "$(after 'simulate, every word played:') ms" "< 10000 ms"
row "simulate, mean guesses on the bundled list, the live rule alone (no book beside the benchmark)" "$(after '    mean') (most $(after ', most'))" "<= 6.40, most <= 10"
row "The hint's guess (? again), worst position" "$(after '? again (the guess) at worst:') ms" "< 50 ms"
row "The hint's guess against the helper's own advice, worst position" "$(after 'hint / helper:')x" "(for comparison)"
row "candidates --best peak memory, 32,767 words, against export" "$(ratio 'peak memory, 32,767 words')" "<= 2x"
row "Latency ratio game / echo, a letter in Your Guess (median)" "$(after 'ratio game / echo:       median') x" "<= 1.25 x"
row "Latency ratio game / echo, a letter in Your Guess (95th percentile)" "$(p95 'ratio game / echo:') x" "(for comparison)"
row "Key to screen, PgDn in the browser, 32,767 words (median)" "$(after 'PgDn, to the last byte:  median') us" ""
row "Raw echo of PgDn through the same pty (median)" "$(after 'raw echo of PgDn:        median') us" ""
row "Latency ratio PgDn / echo (median)" "$(after 'ratio PgDn / echo:       median') x" "<= 1.6 x"
row "Start-up of a one-screen ncurses program (median)" "$(after 'one-screen ncurses program: median') ms" "(floor)"
row "Start-up, 32,767 words, against the one-screen ncurses program (median)" "$(after 'ratio start-up / one-screen ncurses: median') x" "<= 1.2 x"
row "Bytes for a letter in Your Guess, against the least" "$(bytes_of 'bytes for one letter typed in Your Guess:')" "<= 1.3 x"
row "Bytes for Backspace in Your Guess, against the least" "$(bytes_of 'bytes for Backspace in Your Guess:')" "<= 1.3 x"
row "Bytes for a letter-box toggle (1 cell), against the least" "$(bytes_of 'toggle, Z (1 cell):')" "<= 1.3 x"
row "Bytes for a letter-box toggle (3 cells), against the least" "$(bytes_of 'toggle, Q (3 cells):')" "<= 1.3 x"
row "Bytes for a browser Down, against the least" "$(bytes_of 'bytes for a browser move (Down):')" "<= 1.3 x"
row "Bytes for a browser PgDn, against the least" "$(bytes_of 'bytes for a browser page (PgDn):')" "(for comparison)"
row "Bytes for the full play screen, against the least (xterm-256color)" "$(bytes_of 'bytes for the full play screen (first draw):')" "<= 1.1 x"
row "Bytes for the full play screen, against the least (tmux-256color)" "$(bytes_of 'tmux-256color bytes for the full play screen (first draw):')" "<= 1.1 x"
row "Bytes from the start to the drawn main menu, against the least (xterm-256color)" "$(bytes_of 'bytes for the whole main menu (start-up):')" "<= 1.1 x"
row "Bytes from the start to the drawn main menu, against the least (tmux-256color)" "$(bytes_of 'tmux-256color bytes for the whole main menu (start-up):')" "<= 1.1 x"
row "Bytes for entering a guess, against the least (xterm-256color)" "$(bytes_of 'bytes for entering a guess (QUICK, Y to add it):')" "<= 1.3 x"
row "Bytes for entering a guess, against the least (tmux-256color)" "$(bytes_of 'tmux-256color bytes for entering a guess (QUICK, Y to add it):')" "<= 1.3 x"
row "candidates --best, 32,767 words, against pairs x one mask count / cores" "$(ratio '--best advice alone:')" "<= 1.2x"
row "candidates --best, 32,767 words, one thread, against one core's floor" "$(ratio 'advice on one thread:')" "(for comparison)"
row "import of 32,767 new words against export of the list" "$(ratio 'import of')" "<= 3x"
row "The helper in mid-game (worst position after the first guess) against candidates there" "$(ratio 'middle of 3, helper in mid-game')" "<= 2x"
row "The helper at the largest position of a game the book leaves to the live rule, against candidates there" "$(ratio 'middle of 3, helper at the largest position')" "<= 2x"
row "simulate on the bundled list (middle of 3 rounds)" "$(after 'middle of 3, simulate on the bundled list:') s" "<= 1.5 s"
row "simulate, mean guesses on the bundled list, with its opening book" "$(grep -F -m1 'helper strength: simulate' "$log" | sed 's/.*simulate //' || true)" "<= 6.37, most <= 10, none unfinished"
row "import of 32,767 new words against cp of the same text" "$(ratio 'middle of 3, import against cp')" "<= 2x"
row "export of 32,767 words against cat of its output" "$(ratio 'middle of 3, export against cat')" "<= 1.5x"

if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
