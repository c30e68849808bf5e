#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The day's game in the real game, on a clock the test sets: stopped by
# Ctrl+C, SIGTERM or its window closing it is given up with its guesses, and
# killed it keeps them, lost; started in a second terminal meanwhile, or with
# a history the player cannot read, the day's word cannot be played again;
# two players whose lists differ get the same word.
source "$(dirname "$0")/lib.sh"
export E2E_REPORT=1
bin=$(dirname "$1")/zorps-testclock
bundled=$2
[ -x "$bin" ] || fail "no game with a test clock beside $1"
# Noon on 2026-12-21, UTC.
now=1797854400
export ZORPS_TEST_NOW=$now TZ=UTC0
E2E_ENV="ZORPS_TEST_NOW=$now TZ=UTC0"
export E2E_ENV

# Starts the day's game in FOLDER and makes one guess, the list's CRANE.
start_and_guess() {
  printf '#!/bin/sh\nexec "%s" --daily\n' "$bin" >"$1/daily"
  chmod +x "$1/daily"
  e2e_start "$1/daily" "$1"
  e2e_wait_for "Enter a 5-letter word." || fail "no day's game in $1"
  e2e_keys c r a n e Enter
  e2e_wait_for "CRANE" || fail "no guess shown"
  e2e_settle
}

# The same, then a second guess, a word of the bundled list other than the
# day's: two guesses whose counts showed.
start_and_guess_twice() {
  start_and_guess "$1"
  secret=$(awk -F'\t' '$4 == "started" { print $3 }' "$1/ZHISTORY.TSV")
  [ -n "$secret" ] || fail "no start line: $(cat "$1/ZHISTORY.TSV")"
  second=ABACK
  [ "$secret" = ABACK ] && second=ABATE
  e2e_keys "$second" Enter
  e2e_wait_for "$second" || fail "no second guess"
  e2e_settle
}

# What `zorps --daily` says afterwards in FOLDER ($1, for the case $2): the
# day played, its outcome $3 with both guesses, and --stats counting it as $4.
expect_played() {
  local out rc
  out=$(cd "$1" && "$bin" --daily </dev/null 2>&1)
  rc=$?
  [ $rc = 0 ] || fail "$2: a second --daily: exit status $rc: $out"
  printf '%s\n' "$out" | grep -qx "The day's game of 2026-12-21 was played already." || fail "$2: not played: $out"
  printf '%s\n' "$out" | grep -qx "Zorps, the day's word of 2026-12-21: $3" || fail "$2: not $3: $out"
  printf '%s\n' "$out" | grep -q "^2/20 guesses, " || fail "$2: the guesses were not kept: $out"
  stats=$(cd "$1" && "$bin" --stats)
  printf '%s\n' "$stats" | grep -qx "$4" || fail "$2: not counted: $stats"
}

# What the game says on the normal screen when a signal stopped its day's game.
expect_stopped_said() {
  e2e_screen | grep -qx "The day's game was stopped, so it counts as given up." || fail "$1: not said: $(e2e_screen)"
  e2e_screen | grep -qx "Zorps, the day's word of 2026-12-21: given up" || fail "$1: no result: $(e2e_screen)"
  e2e_screen | grep -q "^2/20 guesses, " || fail "$1: no guesses in the result: $(e2e_screen)"
}

# Ctrl+C in the day's game: given up, with its guesses.
e2e_tempdir one
cp "$bundled" "$one/ZWORDS.ZOR"
start_and_guess_twice "$one"
e2e_keys C-c
e2e_expect_restored 130
expect_stopped_said "Ctrl+C"
expect_played "$one" "Ctrl+C" "given up" 'Given up        1'

# SIGTERM: the same.
e2e_restart
e2e_tempdir term
cp "$bundled" "$term/ZWORDS.ZOR"
start_and_guess_twice "$term"
kill -TERM "$(e2e_pid)"
e2e_expect_restored 143
expect_stopped_said "SIGTERM"
expect_played "$term" "SIGTERM" "given up" 'Given up        1'

# A kill: nothing runs on the way out, and every guess whose count showed is
# kept, the game lost.
e2e_restart
e2e_tempdir killed
cp "$bundled" "$killed/ZWORDS.ZOR"
start_and_guess_twice "$killed"
kill -KILL "$(e2e_pid)"
e2e_wait_for "EXIT=137" || fail "the game was not killed"
expect_played "$killed" "SIGKILL" "not finished (counted as lost)" 'Lost            1'

# The window closed (a hang-up): given up, with its guesses.
e2e_restart
e2e_tempdir two
cp "$bundled" "$two/ZWORDS.ZOR"
start_and_guess_twice "$two"
pid=$(e2e_pid)
tm kill-server
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "the game outlived its window"
e2e_init
expect_played "$two" "the window closed" "given up" 'Given up        1'

# A second terminal while the first plays: it plays nothing, before or after
# the first guess.
e2e_tempdir three
cp "$bundled" "$three/ZWORDS.ZOR"
printf '#!/bin/sh\nexec "%s" --daily\n' "$bin" >"$three/daily"
chmod +x "$three/daily"
e2e_start "$three/daily" "$three"
e2e_wait_for "Enter a 5-letter word." || fail "no day's game"
for when in "before a guess" "after a guess"; do
  out=$(cd "$three" && "$bin" --daily </dev/null 2>&1)
  rc=$?
  [ $rc = 1 ] || fail "a second terminal $when: exit status $rc: $out"
  [ "$out" = "zorps: the day's game is being played in another terminal: one game a day" ] ||
    fail "a second terminal $when: $out"
  [ ${#out} -le 80 ] || fail "a second terminal $when: a line wider than the terminal: $out"
  e2e_keys c r a n e Enter
  e2e_wait_for "CRANE" || fail "no guess shown"
done
# The first one ends (given up) and shares its result.
e2e_keys Escape
e2e_wait_for "Do you really want to stop?" || fail "no stop question"
e2e_keys y
e2e_wait_for "Sorry you didn't guess" || fail "no loss message"
e2e_keys Space
e2e_expect_restored 0
e2e_screen | grep -qx "Zorps, the day's word of 2026-12-21: given up" || fail "no result to share: $(e2e_screen)"
e2e_screen | grep -qx "2/20 guesses, [0-9]* points\?" || fail "no guesses and points: $(e2e_screen)"
share=$(cd "$three" && LC_ALL=C "$bin" --daily --share) || fail "--daily --share: exit status $?"
printf '%s\n' "$share" | grep -qx '[0-5][0-5]' || fail "--daily --share outside UTF-8: $share"
printf '%s\n' "$share" | grep -q "$secret\|CRANE" && fail "the share shows a word: $share"
[ "$(printf '%s\n' "$share" | head -n1)" = "Zorps, the day's word of 2026-12-21: given up" ] || fail "--share: $share"

# A history the player cannot read or write: no day's game, and why.
e2e_tempdir four
cp "$bundled" "$four/ZWORDS.ZOR"
: >"$four/ZHISTORY.TSV"
chmod 000 "$four/ZHISTORY.TSV"
as_player=()
if [ "$(id -u)" = 0 ]; then
  # Root reads every file: the player is another user here.
  chown -R 65534:65534 "$four"
  chmod 755 "$four"
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
out=$(cd "$four" && "${as_player[@]}" "$bin" --daily </dev/null 2>&1)
rc=$?
[ $rc = 1 ] || fail "an unreadable history: exit status $rc: $out"
[ "$out" = "zorps: no day's game without a history to record it: ZHISTORY.TSV: permission denied" ] ||
  fail "an unreadable history: $out"

# A folder others may write: they could put a lock of their own in place of
# the player's, so there is no day's game, and why.
e2e_restart
e2e_tempdir open
cp "$bundled" "$open/ZWORDS.ZOR"
chmod 777 "$open"
printf '#!/bin/sh\nexec "%s" --daily\n' "$bin" >"$open/daily"
chmod +x "$open/daily"
e2e_start "$open/daily" "$open"
e2e_expect_restored 1
# (capture-pane -J joins the message's lines the terminal wrapped)
tm capture-pane -p -J -t game | grep -qxF "zorps: no day's game: its lock file ZHISTORY.LCK is not yours alone: its folder can be written by others than you (chmod go-w ends that)" ||
  fail "a folder others may write: $(e2e_screen)"
[ -e "$open/ZHISTORY.LCK" ] && fail "a lock file was made in a folder others may write"

# Another player, whose list lacks the day's word: the same word, known.
e2e_restart
e2e_tempdir five
printf '\001\000\001HELLO' >"$five/ZWORDS.ZOR"
printf '#!/bin/sh\nexec "%s" --daily\n' "$bin" >"$five/daily"
chmod +x "$five/daily"
e2e_start "$five/daily" "$five"
e2e_wait_for "Enter a 5-letter word." || fail "no day's game"
# Another word of the bundled list counts as known too: no "Unknown word"
# tells the day's word apart in a list that lacks both.
other=ABACK
[ "$secret" = ABACK ] && other=ABATE
e2e_keys "$other" Enter
e2e_wait_for "$other" || fail "no guess $other"
e2e_settle
e2e_screen | grep -q "Unknown word" && fail "a word of the bundled list is unknown in the day's game: $(e2e_screen)"
e2e_keys "$secret" Enter
e2e_wait_for "You guessed the word!" || fail "the day's word $secret is not this player's: $(e2e_screen)"
e2e_keys Space
e2e_expect_restored 0
e2e_screen | grep -qx "Zorps, the day's word of 2026-12-21: won" || fail "no result to share: $(e2e_screen)"
echo "daily: ok"
