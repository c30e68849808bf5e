#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Meaning without colour: on every kind of terminal (256, 16 and 8 colours, no
# colours at all, NO_COLOR) the four states of a letter (plain, known, crossed
# off, tried) look pairwise different in what the terminal receives, and so do
# the extra occurrence of a known letter, the focus frame and the browser's
# highlighted word from what stands beside them.
source "$(dirname "$0")/lib.sh"
bin=$1

# The look of the cell at ROW, COL (both from 1) of the captured screen: its
# SGR attributes and colours, as "attrs/fg/bg". Attributes and colours set on
# one line hold into the next.
look_at() {
  printf '%s\n' "$screen" | head -n "$1" | perl -CS -ne '
    BEGIN { %a = (); $fg = "-"; $bg = "-" }
    my ($col, $want) = (0, ($. == '"$1"' ? '"$2"' : 0));
    while (/\G(?:\e\[([0-9;:]*)m|([^\n]))/gs) {
      if (defined $1) {
        my @p = split /;/, ($1 eq "" ? "0" : $1);
        while (@p) {
          my $p = shift @p;
          $p =~ s/:.*//;
          if ($p == 0) { %a = (); $fg = $bg = "-" }
          elsif ($p == 22) { delete @a{1, 2} }
          elsif ($p >= 23 && $p <= 29) { delete $a{$p - 20} }
          elsif ($p >= 1 && $p <= 9) { $a{$p} = 1 }
          elsif (($p >= 30 && $p <= 37) || ($p >= 90 && $p <= 97)) { $fg = $p }
          elsif (($p >= 40 && $p <= 47) || ($p >= 100 && $p <= 107)) { $bg = $p }
          elsif ($p == 39) { $fg = "-" }
          elsif ($p == 49) { $bg = "-" }
          elsif ($p == 38 || $p == 48) {
            my $kind = shift @p;
            my $c = $kind == 5 ? shift(@p) : join(",", splice(@p, 0, 3));
            if ($p == 38) { $fg = "c$c" } else { $bg = "c$c" }
          }
        }
      } elsif (defined $2 && ++$col == $want) { print join(",", sort keys %a), "/$fg/$bg\n"; last }
    }'
}

# Each pair of NAME=ROW,COL cells must differ in look.
expect_different() {
  local what=$1; shift
  local x y i j
  local -a names=() looks=()
  for x in "$@"; do
    names+=("${x%%=*}")
    y=${x#*=}
    looks+=("$(look_at "${y%,*}" "${y#*,}")")
  done
  for ((i = 0; i < ${#names[@]}; i++)); do
    [ -n "${looks[i]}" ] || fail "$what: no cell for ${names[i]}"
    for ((j = i + 1; j < ${#names[@]}; j++)); do
      [ "${looks[i]}" != "${looks[j]}" ] ||
        fail "$what: ${names[i]} and ${names[j]} look alike (${looks[i]})"
    done
  done
}
expect_same() {
  local what=$1 a b
  a=$(look_at "${2%,*}" "${2#*,}")
  b=$(look_at "${3%,*}" "${3#*,}")
  [ "$a" = "$b" ] || fail "$what: $a and $b differ"
}

# TERM, more environment, and whether colours must reach the terminal.
cases=(
  "xterm-256color|-|colour"
  "xterm|-|colour"
  "linux|-|colour"
  "vt100|-|none"
  "xterm-mono|-|none"
  "xterm-256color|NO_COLOR=1|none"
  "xterm|NO_COLOR=1|none"
  "xterm-256color|NO_COLOR=|colour"
)
for c in "${cases[@]}"; do
  IFS='|' read -r term env colours <<<"$c"
  [ "$env" = - ] && env=
  name="TERM=$term${env:+ $env}"
  e2e_restart
  e2e_tempdir work
  printf '\001\000\001HELLO' >"$work/ZWORDS.ZOR"   # one word: HELLO is the secret
  E2E_TERM=$term E2E_ENV=$env e2e_start "$bin" "$work"
  e2e_wait_for "Press number of your choice" || fail "$name: no menu"
  e2e_keys 1
  e2e_wait_for "Enter a 5-letter word." || fail "$name: no play screen"
  # QUICK shares no letter with HELLO: its letters are crossed off and tried.
  e2e_keys q u i c k Enter
  e2e_wait_for "Unknown word." || fail "$name: no question"
  e2e_keys y
  e2e_wait_for "║ QUICK   0║" || fail "$name: QUICK not recorded"
  # L is known; LOLLY then shows it once known and twice as an extra occurrence.
  e2e_keys Tab l Enter
  e2e_wait_for "L----" || fail "$name: known letter not shown"
  e2e_keys l o l l y Enter
  e2e_wait_for "Unknown word." || fail "$name: no question for LOLLY"
  e2e_keys y
  e2e_wait_for "║ LOLLY   3║" || fail "$name: LOLLY not recorded"
  e2e_settle
  screen=$(e2e_screen_sgr)

  # Possible Letters (row 9) and Untried Letters (row 14): A at column 21,
  # L at 43, Q at 53.
  expect_different "$name, letter states" plain=9,21 known=9,43 crossed-off=9,53 tried=14,53
  expect_different "$name, the Untried box" plain=14,21 tried=14,53
  # The guess list: L known at column 6, extra L at 8, O plain at 7; QUICK crossed off.
  expect_different "$name, the guess list" known=3,6 plain=3,7 extra=3,8 crossed-off=2,6
  expect_same "$name, known letters in two boxes" 3,6 9,43
  expect_same "$name, crossed-off letters in two boxes" 2,6 9,53
  expect_same "$name, plain letters in two boxes" 3,7 9,21
  # The Your Guess frame has the focus; the Known Letters frame is idle.
  expect_different "$name, frames" focus=1,19 idle=1,41
  if [ "$colours" = none ]; then
    printf '%s' "$screen" | grep -qE $'\e\\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;[0-9;]*)?m' &&
      fail "$name: colours reached a terminal that must have none"
  else
    printf '%s' "$screen" | grep -qE $'\e\\[([0-9;]*;)?(4[0-7]|48;5;[0-9]+)(;[0-9;]*)?m' ||
      fail "$name: no background colour"
  fi

  # The word browser: the highlighted HELLO (row 2) against LOLLY below it.
  e2e_keys Escape
  e2e_wait_for "Do you really want to stop?" || fail "$name: no stop question"
  e2e_keys y
  e2e_wait_for "HELLO" || fail "$name: secret word not shown"
  e2e_keys Enter
  e2e_wait_for "Do you want to play another game?" || fail "$name: no play-again question"
  e2e_keys n
  e2e_wait_for "Press number of your choice" || fail "$name: no menu after the game"
  e2e_keys 3
  e2e_wait_for "1." || fail "$name: no word list menu"
  e2e_keys 1
  e2e_wait_for "LOLLY" || fail "$name: no browser"
  e2e_settle
  screen=$(e2e_screen_sgr)
  expect_different "$name, the browser" highlighted=2,3 plain=3,3
  e2e_keys Escape
done
echo "looks: ok"
