#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The history in the real game: two games played in tmux (one won, one given
# up), then `zorps --stats` and `zorps-words review` on them; a history that
# is a FIFO leaves the game playable with one message; the game's options
# (daily.sh plays the day's word).
source "$(dirname "$0")/lib.sh"
export E2E_REPORT=1
bin=$1
tool=$(dirname "$bin")/zorps-words
e2e_tempdir work
printf '\001\000\001HELLO' >"$work/ZWORDS.ZOR"   # one word: HELLO is the secret

# Ends the game on screen (won or given up) and waits for the play-again question.
to_play_again() {
  e2e_wait_for "$1" || fail "no closing message: $1"
  e2e_settle
  e2e_keys Space
  e2e_wait_for "Do you want to play another game?" || fail "no play-again question"
}

e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "no menu"
e2e_keys 1
e2e_wait_for "Enter a 5-letter word." || fail "no play screen"
e2e_keys h e l l o Enter
to_play_again "You guessed the word!"
e2e_screen | grep -q "not recorded" && fail "a history failure was told: $(e2e_screen)"
e2e_keys y
e2e_wait_for "Enter a 5-letter word." || fail "no second game"
e2e_keys Escape
e2e_wait_for "Do you really want to stop?" || fail "no stop question"
e2e_keys y
to_play_again "Sorry you didn't guess HELLO"
e2e_keys n
e2e_wait_for "Press number of your choice" || fail "no menu after the series"
e2e_keys 4
e2e_expect_restored 0

[ "$(head -n1 "$work/ZHISTORY.TSV")" = "$(printf 'format\ttime\tsecret\toutcome\tguesses\tpoints\tmode\tclues')" ] ||
  fail "no header: $(cat "$work/ZHISTORY.TSV")"
stats=$(cd "$work" && LC_ALL=C.UTF-8 COLUMNS=40 "$bin" --stats) || fail "zorps --stats: exit status $?"
printf '%s\n' "$stats" | grep -qx 'Games played    2' || fail "--stats, games played: $stats"
printf '%s\n' "$stats" | grep -qx 'Won             1 (50%)' || fail "--stats, won: $stats"
printf '%s\n' "$stats" | grep -qx 'Given up        1' || fail "--stats, given up: $stats"
# The won game's one guess in the chart: a bar as wide as 40 columns allow.
printf '%s\n' "$stats" | grep -qx " 1 $(printf '█%.0s' $(seq 35)) 1" || fail "--stats, the chart: $stats"
printf '%s\n' "$stats" | grep -qx ' 2 0' || fail "--stats, the chart's empty rows: $stats"
ascii=$(cd "$work" && LC_ALL=C COLUMNS=20 "$bin" --stats)
printf '%s\n' "$ascii" | grep -qx " 1 $(printf '#%.0s' $(seq 15)) 1" || fail "--stats outside UTF-8: $ascii"
json=$("$tool" --history "$work/ZHISTORY.TSV" stats --json) || fail "zorps-words stats --json: exit status $?"
case $json in *'"played":2,"won":1,"lost":0,"given_up":1,'*) ;; *) fail "stats --json: $json" ;; esac

review=$("$tool" --file "$work/ZWORDS.ZOR" review --game 2) || fail "zorps-words review --game 2: exit status $?"
printf '%s\n' "$review" | grep -q '^Game 2 of 2 (counting back from the last), .* UTC: HELLO, won with the 1st guess, 100 points\.$' ||
  fail "review of the won game: $review"
printf '%s\n' "$review" | grep -q '^  1  HELLO      5       1      1  HELLO          finds it$' || fail "review's row: $review"
review=$(cd "$work" && "$tool" review --last) || fail "zorps-words review --last: exit status $?"
printf '%s\n' "$review" | grep -q 'HELLO, given up after 0 guesses, 0 points\.$' || fail "review --last: $review"
[ "$(printf '%s\n' "$review" | sed -n '2,$p')" = "No guess was made in this game: there is nothing to review." ] ||
  fail "review --last of a game without a guess: $review"

# A FIFO in the history's place: nothing waits on it, the games go on, and
# the failure is told once, on the play-again screen.
e2e_tempdir fifo
cp "$work/ZWORDS.ZOR" "$fifo/"
mkfifo "$fifo/ZHISTORY.TSV"
e2e_restart
e2e_start "$bin" "$fifo"
e2e_wait_for "Press number of your choice" || fail "no menu"
e2e_keys 1
e2e_wait_for "Enter a 5-letter word." || fail "no play screen"
e2e_keys h e l l o Enter
to_play_again "You guessed the word!"
[ "$(e2e_screen | grep -c 'Game not recorded in ZHISTORY.TSV: not a regular file')" = 1 ] ||
  fail "the FIFO was not told once: $(e2e_screen)"
e2e_keys y
e2e_wait_for "Enter a 5-letter word." || fail "no second game"
e2e_keys h e l l o Enter
to_play_again "You guessed the word!"
e2e_screen | grep -q "not recorded" && fail "the failure was told twice"
e2e_keys n
e2e_wait_for "Press number of your choice" || fail "no menu after the series"
e2e_keys 4
e2e_expect_restored 0
[ -p "$fifo/ZHISTORY.TSV" ] || fail "the FIFO was replaced"

# The game itself takes its options or none: anything else is a usage error
# (status 2): one line on standard error that says what is wrong, and where
# to read more; no game and no history.
for args in "--bogus" "--stats x" "--daily --stats" "play" "--json" "-- --stats" "--share" "--daily --share x" "--s" "-x"; do
  # shellcheck disable=SC2086
  (cd "$work" && "$bin" $args >"$work/usage.out" 2>"$work/usage.err" </dev/null)
  rc=$?
  [ $rc = 2 ] || fail "zorps $args: exit status $rc, not 2"
  [ -s "$work/usage.out" ] && fail "zorps $args: wrote to standard output"
  [ "$(wc -l <"$work/usage.err")" = 2 ] && grep -q '^zorps: ' "$work/usage.err" &&
    [ "$(tail -n1 "$work/usage.err")" = "Try 'zorps --help' for more information." ] ||
    fail "zorps $args: not one line and where to read more: $(cat "$work/usage.err")"
done
# --help and --version answer the first of them, whatever follows.
for args in "--help --version" "-h --bogus" "--he x" "--version --help" "--ver --stats"; do
  # shellcheck disable=SC2086
  out=$(cd "$work" && "$bin" $args </dev/null) || fail "zorps $args: exit status $?"
  case $args:$out in
    -h*:"Usage: zorps "* | --he*:"Usage: zorps "* | --v*:"zorps "[0-9]*) ;;
    *) fail "zorps $args: $out" ;;
  esac
done
# Help and the version from the game itself (./play passes them on), and the
# statistics as the tool gives them in JSON.
for args in -h --help; do
  out=$(cd "$work" && "$bin" $args </dev/null) || fail "zorps $args: exit status $?"
  case $out in "Usage: zorps "*) ;; *) fail "zorps $args: $out" ;; esac
  # What ? does, and that the count alone is a hint.
  grep -q "^In play, ? in Your Guess shows how many words" <<<"$out" && grep -q "either one is a hint" <<<"$out" ||
    fail "zorps $args: ? and its hint not told: $out"
done
# The version, then the copyright and the licence, as GNU tools give them.
out=$(cd "$work" && "$bin" --version)
[ "$(printf '%s\n' "$out" | head -n1)" = "zorps $(sed -n 's/^project(zorps VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")" ] &&
  printf '%s\n' "$out" | grep -q '^Copyright (C) 20[0-9][0-9]' && printf '%s\n' "$out" | grep -q '^License MIT' ||
  fail "zorps --version: $out"
for args in "--stats --json" "--json --stats"; do
  # shellcheck disable=SC2086
  out=$(cd "$work" && "$bin" $args) || fail "zorps $args: exit status $?"
  [ "$out" = "$(cd "$work" && "$tool" stats --json)" ] || fail "zorps $args is not zorps-words stats --json: $out"
done
# The day's game without a terminal: said, and nothing made.
e2e_tempdir bare
(cd "$bare" && "$bin" --daily </dev/null >/dev/null 2>"$work/bare.err")
[ $? = 1 ] && grep -q "needs a terminal" "$work/bare.err" || fail "--daily without a terminal: $(cat "$work/bare.err")"
[ -z "$(ls -A "$bare")" ] || fail "--daily without a terminal made $(ls -A "$bare")"
echo "history: ok"
