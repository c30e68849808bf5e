#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game in tmux: the word list menu, the browser with PgDn, the arrows
# and a deletion, a word added, the list saved on leaving; then Ctrl+C in the
# browser after a deletion, which is saved too.
source "$(dirname "$0")/lib.sh"
export E2E_REPORT=1
bin=$1
tool=$(dirname "$bin")/zorps-words
[ -x "$tool" ] || fail "no word list tool beside the game: $tool"
e2e_tempdir work

# 200 words, one for each prefix: column c of the first page holds the words
# beginning with the c-th letter, AAAAA ATAAA down the first column.
letters=(A B C D E F G H I J K L M N O P Q R S T)
words() { for f in A B C D E F G H I J; do for s in "${letters[@]}"; do echo "${f}${s}AAA"; done; done; }
words >"$work/words.txt"
"$tool" --file "$work/ZWORDS.ZOR" import "$work/words.txt" >/dev/null || fail "could not write the list"
# The file as the game must save it for the given words (one a line).
expected_file() {
  rm -f "$work/expected.zor"
  "$tool" --file "$work/expected.zor" import - >/dev/null
}

e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "no menu"
e2e_keys 3
e2e_wait_for "Word List Maintenance" || fail "choice 3 did not open the word list menu"
e2e_wait_for "   Enter number of your choice" || fail "word list menu incomplete"
e2e_screen | sed -n 8p | grep -q "^              ║              Word List Maintenance" || fail "menu heading not centred: $(e2e_screen | sed -n 8p)"
e2e_keys 1
e2e_wait_for "Use arrows, PgUp and PgDn, Del to delete, Esc to end" || fail "no browser"
e2e_settle
line() { e2e_screen | sed -n "${1}p"; }
line 2 | grep -q "^ »AAAAA«    BAAAA     CAAAA" || fail "first page: $(line 2)"
line 21 | grep -q "ATAAA     BTAAA" || fail "first page, last row: $(line 21)"
# The highlighted word is yellow (bright: SGR 93).
e2e_screen_sgr | sed -n 2p | grep -q $'\e\[93m»AAAAA«' || fail "highlight not yellow: $(e2e_screen_sgr | sed -n 2p | cat -v)"

# PgDn: 200 words end with a page from position 41, the words beginning with C.
e2e_keys NPage
e2e_wait_for "»CAAAA«" || fail "PgDn did not show the last page"
line 2 | grep -q "^ »CAAAA«    DAAAA" || fail "last page: $(line 2)"
# Down twice and Right: cell 23, the third word of the second column.
e2e_keys Down Down Right
e2e_wait_for "»DCAAA«" || fail "arrows did not move the highlight"
line 2 | grep -q "^  CAAAA     DAAAA" || fail "old highlight left behind: $(line 2)"
e2e_keys DC
e2e_wait_for "Do you want to delete DCAAA?" || fail "Del did not ask"
e2e_keys y
e2e_wait_for "Use arrows, PgUp and PgDn, Del to delete, Esc to end" || fail "key help not back"
e2e_settle
line 4 | grep -q "^  CCAAA    »     «    ECAAA" || fail "deleted word not blank: $(line 4)"

e2e_keys Escape
e2e_wait_for "Word List Maintenance" || fail "Esc did not go back to the menu"
e2e_keys 2
e2e_wait_for "Press <Return> at the beginning of a line to end." || fail "no add-words screen"
e2e_keys z e b r a Enter
e2e_wait_for "==> zebra" || fail "typed word not echoed"
e2e_keys a b - d e Enter
e2e_wait_for "You may not use punctuation or numbers" || fail "bad word not refused"
e2e_keys Enter
e2e_wait_for "Word List Maintenance" || fail "an empty line did not end the screen"
e2e_keys 3
e2e_wait_for "Press number of your choice" || fail "choice 3 did not go back to the main menu"
e2e_keys 4
e2e_expect_restored 0
{ words | grep -vx DCAAA; echo ZEBRA; } | expected_file
cmp -s "$work/ZWORDS.ZOR" "$work/expected.zor" || fail "saved list differs: $("$tool" --file "$work/ZWORDS.ZOR" export | head -5)"

# Ctrl+C in the browser after a deletion: the deletion is kept.
e2e_restart
e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "no menu the second time"
e2e_keys 3
e2e_wait_for "Word List Maintenance" || fail "no word list menu the second time"
e2e_keys 1
e2e_wait_for "»AAAAA«" || fail "no browser the second time"
e2e_keys Down DC
e2e_wait_for "Do you want to delete ABAAA?" || fail "Del did not ask about ABAAA"
e2e_keys Y
e2e_wait_for "Use arrows, PgUp and PgDn, Del to delete, Esc to end" || fail "key help not back after Y"
e2e_keys C-c
e2e_expect_restored $((128 + 2))
{ words | grep -vx -e DCAAA -e ABAAA; echo ZEBRA; } | expected_file
size=$(stat -c %s "$work/expected.zor")
cmp -s -n "$size" "$work/ZWORDS.ZOR" "$work/expected.zor" || fail "deletion not saved at Ctrl+C: $("$tool" --file "$work/ZWORDS.ZOR" export | head -3)"
[ "$("$tool" --file "$work/ZWORDS.ZOR" export | wc -l)" = 199 ] || fail "the saved list does not hold 199 words"
echo "wordlist: ok"
