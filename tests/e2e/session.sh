#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A whole session on the real terminal, through every screen: a game won using
# every box of the focus cycle, a game given up, the instructions tour to its
# end, the browser with a deletion, the add-words screen, the save on leaving,
# and a restart that loads the saved list.
# Usage: session.sh GAME LIST [valgrind]  (with "valgrind", the game runs under
# valgrind's memcheck and the script fails on any error or leak it reports).
source "$(dirname "$0")/lib.sh"
export E2E_REPORT=1
bin=$1
tool=$(dirname "$bin")/zorps-words
mode=${3:-}
e2e_tempdir work
# Every wait is longer under valgrind, which runs the game many times slower.
wait_for() {
  local i
  for i in 1 2 3 4 5 6; do
    e2e_screen | grep -qF -- "$1" && return 0
    e2e_wait_for "$1" 2>/dev/null && return 0
    [ "$mode" = valgrind ] || break
  done
  echo "timed out waiting for: $1" >&2
  e2e_screen >&2
  return 1
}

# Two words: the secret is one of them, whichever the clock picks.
printf 'HELLO\nWORLD\n' >"$work/words.txt"
"$tool" --file "$work/ZWORDS.ZOR" import "$work/words.txt" >/dev/null || fail "could not write the list"

game=$bin
if [ "$mode" = valgrind ]; then
  command -v valgrind >/dev/null || { echo "valgrind is not installed (Debian package valgrind): skipped"; exit 0; }
  supp=$(cd "$(dirname "$0")/.." && pwd)/valgrind.supp
  cat >"$work/vg" <<VG
#!/bin/sh
exec valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect \
  --errors-for-leak-kinds=definite,indirect --suppressions="$supp" --log-file="$work/valgrind.%p.log" "$bin"
VG
  chmod +x "$work/vg"
  game=$work/vg
fi

e2e_start "$game" "$work"
wait_for "Press number of your choice" || fail "no menu"

# Game 1: every box of the focus cycle, then a win.
e2e_keys 1
wait_for "Enter a 5-letter word. <TAB> to change box. <ESC> to end" || fail "no play screen"
e2e_keys h e
wait_for "HE---" || fail "typed letters not shown"
e2e_keys Tab
wait_for "Enter letter, Backspace to erase, <TAB> for next box, <Return> to end" || fail "Tab did not reach Known Letters"
e2e_keys l
wait_for "L----" || fail "known letter not shown"
e2e_keys Tab
wait_for "Enter letter to change, <TAB> for notes, <Return> to end" || fail "Tab did not reach Possible Letters"
e2e_keys z
e2e_keys Tab
wait_for "Move with arrows, erase with backspace, <TAB> or <ESC> to leave" || fail "Tab did not reach Notes"
e2e_keys -l "two words only"
wait_for "two words only" || fail "note not shown"
e2e_keys Escape
wait_for "Enter a 5-letter word. <TAB> to change box. <ESC> to end" || fail "Esc in Notes did not go back to Your Guess"
e2e_keys l l o Enter
wait_for "HELLO" || fail "guess not shown"
e2e_settle
if ! e2e_screen | grep -qF "You guessed the word!"; then
  e2e_keys w o r l d Enter
  wait_for "You guessed the word!" || fail "neither HELLO nor WORLD won"
fi
e2e_keys x
wait_for "Do you want to play another game?" || fail "no play-again question"
e2e_keys y

# Game 2: given up with Esc; the word is revealed.
wait_for "Enter a 5-letter word. <TAB> to change box. <ESC> to end" || fail "no second game"
e2e_screen | grep -qF "two words only" && fail "the notes of the first game are still there"
e2e_keys Escape
wait_for "Do you really want to stop?" || fail "Esc did not ask about giving up"
e2e_keys y
wait_for "Sorry you didn't guess" || fail "giving up did not reveal the word"
e2e_keys x
wait_for "Do you want to play another game?" || fail "no play-again question after giving up"
e2e_keys n
wait_for "Press number of your choice" || fail "no menu after the series"

# The instructions tour, every screen, with ordinary keys.
e2e_keys 2
wait_for "Welcome to The Game of Zorps!" || fail "no tour"
e2e_keys Space
wait_for "Press any key to continue" || fail "no play screen in the tour"
for screen in 2 3 4 5 6 7 8 9 10 11 12; do
  e2e_settle
  e2e_keys Space
done
wait_for "Now it is time to start the game. Press any key." || fail "the tour did not reach its last screen"
e2e_keys Space
wait_for "Press number of your choice" || fail "no menu after the tour"

# The word list: delete WORLD in the browser, add ZEBRA, save on leaving.
e2e_keys 3
wait_for "Word List Maintenance" || fail "no word list menu"
e2e_keys 1
wait_for "»HELLO«" || fail "no browser"
e2e_keys Down DC
wait_for "Do you want to delete WORLD?" || fail "Del did not ask about WORLD"
e2e_keys y
wait_for "Use arrows, PgUp and PgDn, Del to delete, Esc to end" || fail "key help not back"
e2e_keys Escape
wait_for "Word List Maintenance" || fail "Esc did not leave the browser"
e2e_keys 2
wait_for "Press <Return> at the beginning of a line to end." || fail "no add-words screen"
e2e_keys z e b r a Enter Enter
wait_for "Word List Maintenance" || fail "an empty line did not end the add-words screen"
e2e_keys 3
wait_for "Press number of your choice" || fail "leaving the word list menu did not go back"
e2e_keys 4
wait_for "EXIT=" || fail "the game did not end"
e2e_expect_restored 0
[ "$("$tool" --file "$work/ZWORDS.ZOR" export | tr '\n' ' ')" = "HELLO ZEBRA " ] ||
  fail "saved list: $("$tool" --file "$work/ZWORDS.ZOR" export | tr '\n' ' ')"

# A restart loads the saved list.
e2e_restart
e2e_start "$game" "$work"
wait_for "Press number of your choice" || fail "no menu after the restart"
e2e_keys 3
wait_for "Word List Maintenance" || fail "no word list menu after the restart"
e2e_keys 1
wait_for "»HELLO«" || fail "no browser after the restart"
e2e_screen | sed -n 3p | grep -qE "^  ZEBRA( |$)" || fail "the saved ZEBRA is not in the list: $(e2e_screen | sed -n 3p)"
e2e_keys Escape
wait_for "Word List Maintenance" || fail "Esc did not leave the browser after the restart"
e2e_keys 3
wait_for "Press number of your choice" || fail "no menu at the end"
e2e_keys 4
wait_for "EXIT=" || fail "the game did not end after the restart"
e2e_expect_restored 0

if [ "$mode" = valgrind ]; then
  logs=("$work"/valgrind.*.log)
  [ -e "${logs[0]}" ] && [ ${#logs[@]} -eq 2 ] || fail "the game did not run twice under valgrind"
  for log in "${logs[@]}"; do
    [ -s "$log" ] && fail "valgrind reported: $(head -c 4000 "$log")"
  done
fi
echo "session${mode:+ ($mode)}: ok"
