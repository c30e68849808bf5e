#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The line mode, played through a pipe: whole games won, lost and given up,
# with the errors on the way (a word of 4 letters, an unknown word answered
# N and then Y), the end of the input and SIGTERM recorded as given up, the
# words added saved, the day's game once a day; never an escape byte out.
# Usage: plain.sh GAME LIST
set -u
bin=$(realpath "$1")
tool=$(dirname "$bin")/zorps-words
testclock=$(dirname "$bin")/zorps-testclock
[ -x "$bin" ] && [ -x "$tool" ] || { echo "FAIL: no game or list tool beside $bin" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A fresh folder $work/$1 whose list holds only CRANE, the secret word then.
fresh() {
  rm -rf "${work:?}/$1"
  mkdir -p "$work/$1"
  printf 'CRANE\n' | "$tool" --file "$work/$1/ZWORDS.ZOR" import - >/dev/null || fail "$1: no list"
}

# Plays the lines of $2 in folder $1 through a pipe: the output in $out, the
# errors in $err, the exit status in $rc; no escape byte may be in either.
play() {
  local dir=$work/$1
  shift
  out=$(cd "$dir" && printf '%b' "$1" | "$bin" --plain "${@:2}" 2>"$dir/err")
  rc=$?
  err=$(cat "$dir/err")
  case $out$err in *$'\e'*) fail "an escape byte was written: $out $err" ;; esac
}

# The output holds exactly the line $1 (case $2).
has_line() { printf '%s\n' "$out" | grep -qxF -- "$1" || fail "$2: no line \"$1\" in: $out"; }
# The history of folder $1: its only game's outcome, guess count and clues.
game_is() {
  local line
  line=$(tail -n +2 "$work/$1/ZHISTORY.TSV")
  [ "$(printf '%s\n' "$line" | wc -l)" = 1 ] || fail "$1: not one game recorded: $line"
  printf '%s\n' "$line" | awk -F'\t' -v o="$2" -v g="$3" '$4 == o && $5 == g { ok = 1 } END { exit !ok }' ||
    fail "$1: not $2 with $3 guesses: $line"
}
words_are() { [ "$("$tool" --file "$work/$1/ZWORDS.ZOR" export | tr '\n' ' ')" = "$2" ] || fail "$1: the list is not $2"; }

# Won, after the errors: a word of 4 letters, an unknown word declined and
# then added; a yes/no answer that is neither asks again.
fresh won
play won 'cran\nqzxwv\nn\nqzxwv\nmaybe\ny\n/guesses\ncrane\nn\n'
[ $rc = 0 ] || fail "won: exit status $rc: $err"
has_line "Not a guess: cran. A guess is a word of 5 letters A to Z." won
has_line "Unknown word.  Add it to the dictionary?" won
has_line "QZXWV is not played." won
has_line "Answer Y or N." won
has_line "QZXWV: 0 letters in common. Guess 1 of 20, score 0." won
has_line "Guesses: QZXWV 0." won
has_line "CRANE: the word! Guess 2 of 20, score 95." won
has_line "You guessed the word!" won
has_line "Do you want to play another game?" won
game_is won won 2
words_are won "CRANE QZXWV "

# Lost: twenty misses, the first one added to the list.
fresh lost
play lost "bbbbb\ny\n$(printf 'bbbbb\\n%.0s' {1..19})n\n"
[ $rc = 0 ] || fail "lost: exit status $rc: $err"
has_line "BBBBB: 0 letters in common. Guess 20 of 20, score 0." lost
has_line "Sorry you didn't guess CRANE" lost
printf '%s\n' "$out" | grep -q "Guess 21" && fail "lost: a guess past the twentieth: $out"
game_is lost lost 20

# Given up: /stop answered N goes on, then Y; the boxes read and changed on
# the way; the hint marks the game hinted. A control byte in a note or a
# guess is shown escaped.
fresh gaveup
play gaveup 'crate\ny\n/known ae\n/cross xyz\n/cross y\n/crossed\n/untried\n/points\n?\n/note a\033[2Jb\n/notes\nb\033c\n/stop\nn\n/stop\ny\nn\n'
[ $rc = 0 ] || fail "gave up: exit status $rc: $err"
has_line "CRATE: 4 letters in common. Guess 1 of 20, score 4." gaveup
has_line "Known letters: A E." gaveup
has_line "Crossed off: X Z." gaveup
has_line "Untried letters: B D F G H I J K L M N O P Q S U V W X Y Z." gaveup
has_line "Guess 2 of 20 finds the word for 95 points. Score 4." gaveup
has_line "1 word of the list fits every clue so far." gaveup
has_line "The helper's best guess: CRANE (it may be the word)" gaveup
has_line 'Note 1: a\x1b[2Jb' gaveup
has_line 'Not a guess: b\x1bc. A guess is a word of 5 letters A to Z.' gaveup
has_line "The game goes on." gaveup
has_line "Sorry you didn't guess CRANE" gaveup
game_is gaveup gave-up 1
grep -q 'hint=yes' "$work/gaveup/ZHISTORY.TSV" || fail "gave up: the hint not recorded"

# The end of the input in a game: given up, the word added kept.
fresh ended
play ended 'bbbbb\ny\n'
[ $rc = 0 ] || fail "end of input: exit status $rc: $err"
has_line "End of input: the game is given up." ended
game_is ended gave-up 1
words_are ended "BBBBB CRANE "

# An output that cannot be written (the reader gone, a full disk) ends the
# game at once, given up, and fails, instead of reading on for ever.
fresh gone
(cd "$work/gone" && timeout 20 bash -c "yes bbbbb | '$bin' --plain 2>'$work/gone/err' | head -1 >/dev/null")
[ $? = 0 ] || fail "the reader gone: the game did not end"
grep -q "could not write to standard output" "$work/gone/err" || fail "the reader gone: not said: $(cat "$work/gone/err")"
game_is gone gave-up 0
fresh full
(cd "$work/full" && printf 'crane\n' | timeout 20 "$bin" --plain >/dev/full 2>"$work/full/err")
rc=$?
[ $rc = 1 ] || fail "a full disk: exit status $rc"
grep -q "could not write to standard output" "$work/full/err" || fail "a full disk: not said: $(cat "$work/full/err")"

# SIGTERM while the game waits for a line: given up, the word added saved,
# the status 128 + 15.
fresh term
coproc GAME { cd "$work/term" && exec "$bin" --plain 2>/dev/null; }
printf 'bbbbb\ny\n' >&"${GAME[1]}"
while IFS= read -r -t 60 line <&"${GAME[0]}"; do
  [ "$line" = "BBBBB: 0 letters in common. Guess 1 of 20, score 0." ] && break
done
[ "${line:-}" = "BBBBB: 0 letters in common. Guess 1 of 20, score 0." ] || fail "SIGTERM: the guess was not answered"
kill -TERM "$GAME_PID"
wait "$GAME_PID"
rc=$?
[ $rc = 143 ] || fail "SIGTERM: exit status $rc"
game_is term gave-up 1
words_are term "BBBBB CRANE "

# The day's game in lines, on the tests' clock: given up after a guess, its
# share text said; a second one is refused as played.
if [ -x "$testclock" ]; then
  export ZORPS_TEST_NOW=1797854400 TZ=UTC0
  fresh daily
  bin=$testclock play daily 'crane\n/stop\ny\n' --daily
  [ $rc = 0 ] || fail "the day's game: exit status $rc: $err"
  has_line "Zorps, the day's word of 2026-12-21: given up" daily
  awk -F'\t' '$4 == "started"' "$work/daily/ZHISTORY.TSV" | grep -q . || fail "the day's game: no start recorded"
  bin=$testclock play daily 'crane\n' --daily
  [ $rc = 0 ] || fail "the day's game again: exit status $rc: $err"
  has_line "The day's game of 2026-12-21 was played already." daily
fi

# Without a terminal the screen game offers the line mode; --plain takes no
# --stats or --share.
fresh bare
play bare '' --daily --share
[ $rc = 2 ] || fail "--plain --daily --share: exit status $rc"
(cd "$work/bare" && "$bin" </dev/null >/dev/null 2>"$work/bare/err")
[ $? = 1 ] && grep -qxF "Try 'zorps --plain' to play the game as lines of plain text." "$work/bare/err" ||
  fail "without a terminal: $(cat "$work/bare/err")"
echo "plain: every game played through the pipe"
