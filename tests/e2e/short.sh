#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game in an 80 x 24 pane, one row short of the screen, beside the
# same game in an 80 x 25 pane given the same keys: at every step the short
# pane shows the full one less one line of frame lines or blanks, the cursor
# at the same place. A whole game, the word list screens with lines that
# scroll and the whole tour; resizing to 25 rows, larger and back mid-game;
# no size is asked for.
source "$(dirname "$0")/lib.sh"
bin=$1
e2e_tempdir full
e2e_tempdir short
for dir in "$full" "$short"; do printf '\001\000\001HELLO' >"$dir/ZWORDS.ZOR"; done   # HELLO is the secret

# The full pane is the session "game", the short one "short", each with its list.
E2E_DELAY=0.5 e2e_start "$bin" "$full"
sed "s|cd \"$full\"|cd \"$short\"|" "$E2E_TMP/gate" >"$E2E_TMP/gate-short"
chmod +x "$E2E_TMP/gate-short"
# The short pane's gate reports the game's exit status and the terminal's
# modes on the pane when the game ends (tmux can miss a child's status).
tm new-session -d -s short -x 80 -y 24 -e E2E_DELAY=0.5 -e E2E_REPORT=1 "$E2E_TMP/gate-short"
tm pipe-pane -o -t short "cat >> '$E2E_TMP/sent'"

cap() { tm capture-pane -p -t "$1"; }
cursor() { tm display-message -p -t "$1" '#{cursor_y},#{cursor_x},#{cursor_flag}'; }
both() { tm send-keys -t game "$@"; tm send-keys -t short "$@"; }
# Sends keys to both panes and waits until each has changed (at most ~5 s).
step() {
  local before_full before_short
  before_full="$(cap game)$(cursor game)"
  before_short="$(cap short)$(cursor short)"
  both "$@"
  for _ in $(seq 1 100); do
    [ "$(cap game)$(cursor game)" != "$before_full" ] && [ "$(cap short)$(cursor short)" != "$before_short" ] && return
    sleep 0.05
  done
}
# Waits until both panes show TEXT.
wait_both() {
  local pane
  for pane in game short; do
    for _ in $(seq 1 200); do
      cap "$pane" | grep -qF -- "$1" && continue 2
      sleep 0.05
    done
    fail "$2: the $pane pane never showed \"$1\": $(cap "$pane")"
  done
}
# True when line $1 holds nothing but frame lines and blanks.
frame_or_blank() {
  local l=$1 g
  for g in ' ' '═' '║' '╔' '╗' '╚' '╝'; do l=${l//"$g"/}; done
  [ -z "$l" ]
}
# The short pane shows the full pane less one line of frame lines or blanks,
# the cursor in the same place of what is left; $1 names the step.
less_one_line() {
  local what=$1 F S i j fy fx ff sy sx sf ok
  e2e_settle game
  e2e_settle short
  mapfile -t F < <(cap game)
  mapfile -t S < <(cap short)
  IFS=, read -r fy fx ff <<<"$(cursor game)"
  IFS=, read -r sy sx sf <<<"$(cursor short)"
  [ ${#F[@]} = 25 ] && [ ${#S[@]} = 24 ] || fail "$what: panes of ${#F[@]} and ${#S[@]} lines"
  for i in $(seq 0 24); do
    frame_or_blank "${F[i]}" || continue
    ok=1
    for j in $(seq 0 23); do
      if [ "$j" -lt "$i" ]; then [ "${F[j]}" = "${S[j]}" ] || { ok=0; break; }
      else [ "${F[j + 1]}" = "${S[j]}" ] || { ok=0; break; }; fi
    done
    [ $ok = 1 ] || continue
    [ "$fx,$ff" = "$sx,$sf" ] || continue
    if [ "$ff" = 1 ]; then
      [ "$fy" != "$i" ] || continue
      [ "$sy" = $((fy > i ? fy - 1 : fy)) ] || continue
    fi
    return 0
  done
  fail "$what: the 80 x 24 pane (cursor $sy,$sx,$sf) is not the 80 x 25 one (cursor $fy,$fx,$ff) less a line of frame lines or blanks:
$(cap short)
----
$(cap game)"
}
# Lines that scroll: the short pane shows the full one less its oldest line,
# the cursor a line higher.
less_oldest_line() {
  local what=$1 fy fx ff sy sx sf
  e2e_settle game
  e2e_settle short
  [ "$(cap short)" = "$(cap game | tail -n +2)" ] || fail "$what: the 80 x 24 pane does not show the latest lines:
$(cap short)
----
$(cap game)"
  IFS=, read -r fy fx ff <<<"$(cursor game)"
  IFS=, read -r sy sx sf <<<"$(cursor short)"
  [ "$((fy - 1)),$fx,$ff" = "$sy,$sx,$sf" ] || fail "$what: cursor $sy,$sx,$sf, not $((fy - 1)),$fx,$ff"
}
# Pane "short", of $2 rows, shows the full pane whole, centred, with the cursor.
shows_whole() {
  local what=$1 rows=$2 top=$((($2 - 25) / 2)) fy fx ff sy sx sf
  e2e_settle game
  e2e_settle short
  [ "$(cap short | sed -n "$((top + 1)),$((top + 25))p")" = "$(cap game)" ] ||
    fail "$what: the $rows-row pane does not show the whole screen: $(cap short)"
  IFS=, read -r fy fx ff <<<"$(cursor game)"
  IFS=, read -r sy sx sf <<<"$(cursor short)"
  [ "$((fy + top)),$fx,$ff" = "$sy,$sx,$sf" ] || fail "$what: cursor $sy,$sx,$sf, not $((fy + top)),$fx,$ff"
}
wait_both "Press number of your choice" "start"
less_one_line "the main menu"

# A whole game: a word added on the way, the focus in every box, a win.
both 1
wait_both "Enter a 5-letter word." "the play screen"
less_one_line "the play screen"
both l e v e l Enter
wait_both "Unknown word.  Add it to the dictionary?" "an unknown word"
less_one_line "the question for an unknown word"
both y
wait_both "║ LEVEL   3║" "the miss"
less_one_line "after the miss"
step Tab e
less_one_line "the Known Letters box"
step Tab
less_one_line "the Possible Letters box"
step Tab n o t e Enter m o r e
less_one_line "the Notes box"
both Tab h e l
wait_both "HEL--" "typing"
both Escape
wait_both "Do you really want to stop?" "Esc"
less_one_line "the question on giving up"
both n l o Enter
wait_both "You guessed the word!" "the win"
less_one_line "a won game"
both x
wait_both "Do you want to play another game?" "the play-again question"
less_one_line "the play-again question"
both n
wait_both "Press number of your choice" "back at the menu"

# The whole tour.
both 2
wait_both "Welcome to The Game of Zorps!" "the tour"
for n in $(seq 1 12); do
  less_one_line "tour screen $n"
  step Space
done
wait_both "Now it is time to start the game. Press any key." "the last tour screen"
less_one_line "tour screen 13"
both Space
wait_both "Press number of your choice" "after the tour"

# The word list screens: the browser, a deletion asked and refused, and
# more words than the screen has rows, so that the lines scroll.
both 3
wait_both "Word List Maintenance" "the word list menu"
less_one_line "the word list menu"
both 1
wait_both "Del to delete" "the browser"
less_one_line "the word browser"
both Down DC
wait_both "Do you want to delete LEVEL?" "Del"
less_one_line "the question on deleting a word"
both n Escape
wait_both "Enter number of your choice" "back at the word list menu"
both 2
wait_both "Enter the words you want to add" "the add-words screen"
for w in $(seq 1 30); do
  both "QU$(printf '%03d' "$w" | tr 0-9 A-J)" Enter
  [ $((w % 7)) = 0 ] && both A B Enter
done
wait_both "==> " "the last prompt"
wait_both "QUADA" "the last word"
less_oldest_line "the add-words screen after it scrolled"
both Enter
wait_both "Enter number of your choice" "after adding"
both 3
wait_both "Press number of your choice" "after the save"
less_one_line "the main menu again"

# Resizing mid-game: 25 rows show the whole screen, 24 leave a line out
# again, a larger pane shows it centred, and Ctrl+L paints the same. The
# secret is one of many words now, maybe not the same in both: TRYST shares
# no letter with any of them, so both screens stay alike.
both 1
wait_both "Enter a 5-letter word." "the second game"
both t r y s t Enter
wait_both "Unknown word." "the second game's question"
both y
wait_both "║ TRYST   0║" "the second game's guess"
step Tab e
less_one_line "the second game"
e2e_resize 80 25 short || fail "no resize of the short pane to 80 x 25"
shows_whole "resized to 25 rows" 25
e2e_resize 80 24 short || fail "no resize of the short pane to 80 x 24"
less_one_line "resized back to 24 rows"
e2e_resize 80 30 short || fail "no resize of the short pane to 80 x 30"
shows_whole "resized to 30 rows" 30
e2e_resize 80 24 short || fail "no resize of the short pane to 80 x 24"
less_one_line "resized from 30 rows back to 24"
tm send-keys -t short C-l
less_one_line "Ctrl+L"
both Enter Escape
wait_both "Do you really want to stop?" "Esc in the second game"
both y
wait_both "Sorry you didn't guess" "giving up"
cap short | sed -n 24p | grep -q "^║ *Sorry you didn't guess [A-Z]\{5\} *║$" || fail "the loss message: $(cap short)"
both x
wait_both "Do you want to play another game?" "the second play-again question"
both n
wait_both "Press number of your choice" "the end of the series"
both 4
for _ in $(seq 1 600); do
  cap short | grep -q "^EXIT=" && break
  sleep 0.05
done
cap short | grep -q "^EXIT=0 " || fail "the short game did not end with status 0: $(cap short | grep EXIT= || cap short)"

# A terminal one row short is asked for no other size.
grep -qE $'\e\\[8;[0-9]+;[0-9]+t' "$E2E_TMP/sent" && fail "a size was asked for in a terminal of 80 x 24"
echo "short: ok"
