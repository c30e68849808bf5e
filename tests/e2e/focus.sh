#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game in tmux: Tab walks the focus from Your Guess through Known
# Letters, Possible Letters and Notes and back, one red frame at a time; a
# known letter shows yellow and a crossed-off one light blue on the terminal.
source "$(dirname "$0")/lib.sh"
bin=$1
e2e_tempdir work
printf '\001\000\001HELLO' >"$work/ZWORDS.ZOR"   # one word: HELLO is the secret

# The SGR foreground (30-37, 90-97) in force at ROW, COL (both from 1) of the
# captured screen; a colour set on one line holds into the next.
fg_at() {
  e2e_screen_sgr | head -n "$1" | perl -CS -ne '
    BEGIN { $fg = 39 }
    my ($col, $want) = (0, ($. == '"$1"' ? '"$2"' : 0));
    while (/\G(?:\e\[([0-9;]*)m|([^\n]))/gs) {
      if (defined $1) {
        for my $p (split /;/, ($1 eq "" ? "0" : $1)) {
          $fg = 39 if $p == 0 || $p == 39;
          $fg = $p if ($p >= 30 && $p <= 37) || ($p >= 90 && $p <= 97);
        }
      } elsif (defined $2 && ++$col == $want) { print "$fg\n"; last }
    }'
}
# Top-left corners of the boxes: Your Guess, Known Letters, Possible Letters, Notes.
declare -A corner=([guess]="1 19" [known]="1 41" [possible]="6 19" [notes]="16 19")
red=31 white=97 yellow=93 lightblue=94
expect_focus() {
  local box
  e2e_settle
  for box in guess known possible notes; do
    local want=$white
    [ "$box" = "$1" ] && want=$red
    # shellcheck disable=SC2086
    [ "$(fg_at ${corner[$box]})" = "$want" ] || fail "with the focus in $1, the $box frame is $(fg_at ${corner[$box]}), not $want"
  done
  e2e_screen | sed -n 24p | grep -qF -- "$2" || fail "with the focus in $1, the message line is: $(e2e_screen | sed -n 24p)"
}

e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "no menu"
e2e_keys 1
e2e_wait_for "Enter a 5-letter word. <TAB> to change box. <ESC> to end" || fail "no prompt"
e2e_keys h e l
e2e_wait_for "HEL--" || fail "typed letters not shown"
expect_focus guess "Enter a 5-letter word. <TAB> to change box. <ESC> to end"

# Known Letters: e is entered as a yellow E, which turns yellow in the Possible box too.
e2e_keys Tab
expect_focus known "Enter letter, Backspace to erase, <TAB> for next box, <Return> to end"
e2e_keys e
e2e_wait_for "║     E----     ║" || fail "known letter not shown: $(e2e_screen | sed -n 4p)"
e2e_settle
[ "$(fg_at 4 47)" = $yellow ] || fail "known letter in its box is $(fg_at 4 47), not yellow"
[ "$(fg_at 9 29)" = $yellow ] || fail "known E in the Possible box is $(fg_at 9 29), not yellow"

# Possible Letters: the prompt shows, q crosses Q off in light blue.
e2e_keys Tab
expect_focus possible "Enter letter to change, <TAB> for notes, <Return> to end"
e2e_screen | sed -n 7p | grep -qF "Possible Letters:                ==> " || fail "no prompt: $(e2e_screen | sed -n 7p)"
e2e_keys q
e2e_settle
[ "$(fg_at 9 53)" = $lightblue ] || fail "crossed-off Q is $(fg_at 9 53), not light blue"
[ "$(fg_at 9 51)" = $white ] || fail "P is $(fg_at 9 51), not white"
[ "$(fg_at 14 53)" = $white ] || fail "the Untried box changed with a crossed-off letter"

# Notes: a note as typed, é included; the Possible prompt is gone.
e2e_keys Tab
expect_focus notes "Move with arrows, erase with backspace, <TAB> or <ESC> to leave"
e2e_screen | sed -n 7p | grep -qF "==>" && fail "the Possible prompt stayed after leaving the box"
e2e_keys -l "try lemon, café"
e2e_wait_for "║try lemon, café" || fail "note not shown: $(e2e_screen | sed -n 18p)"

# Tab leaves the Notes box: back in Your Guess with the prompt and the letters.
e2e_keys Tab
expect_focus guess "Enter a 5-letter word. <TAB> to change box. <ESC> to end"
e2e_keys l o Enter
e2e_wait_for "You guessed the word!" || fail "the letters typed before the round trip were lost"
e2e_settle
[ "$(fg_at 2 7)" = $yellow ] || fail "the known E of the guess row is $(fg_at 2 7), not yellow"
[ "$(fg_at 2 6)" = $white ] || fail "the H of the guess row is $(fg_at 2 6), not white"
echo "focus: ok"
