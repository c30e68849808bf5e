#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game while another program holds the word list's lock: the load's
# progress row is on the terminal during the wait, not only after it, and the
# game goes on once the lock is let go; Ctrl+C during a load's or a save's
# wait ends the game as Ctrl+C does anywhere.
source "$(dirname "$0")/lib.sh"
export E2E_REPORT=1
bin=$1
e2e_tempdir work
cp "$2" "$work/ZWORDS.ZOR"
command -v flock >/dev/null || { echo "progress: flock missing (Debian package util-linux), skipped"; exit 0; }

# Another program's save that would take 30 s: a process holding the lock on
# a descriptor of its own, so that nothing else keeps the lock once it is gone.
# Its pid goes into $holder once it holds the lock.
hold_lock() {
  (exec 9<"$work/ZWORDS.ZOR" && flock -x 9 && exec sleep 30) &
  holder=$!
  for _ in $(seq 1 100); do
    flock -n -s "$work/ZWORDS.ZOR" true 2>/dev/null || break
    sleep 0.05
  done
  flock -n -s "$work/ZWORDS.ZOR" true 2>/dev/null && fail "the lock was not taken"
}
let_go() {
  kill "$holder"
  wait "$holder" 2>/dev/null
}
holder=
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; e2e_cleanup' EXIT
hold_lock

e2e_start "$bin" "$work"
e2e_wait_for "One moment please..." || fail "no progress row while another program holds the lock"
sleep 0.5
e2e_screen | grep -q "Press number of your choice" && fail "the menu came while the lock was held"
let_go
e2e_wait_for "Press number of your choice" || fail "no menu after the lock was let go"
e2e_keys 4
e2e_expect_restored 0

# Ctrl+C during that wait ends the game as Ctrl+C does anywhere (status 130),
# not as a list that cannot be read.
e2e_restart
hold_lock
before=$(md5sum <"$work/ZWORDS.ZOR")
e2e_start "$bin" "$work"
e2e_wait_for "One moment please..." || fail "no progress row before Ctrl+C"
e2e_keys C-c
e2e_expect_restored 130
e2e_screen | grep -q "Error trying to read\|could not read" && fail "Ctrl+C during the wait was told as a read failure: $(e2e_screen)"
let_go
[ "$(md5sum <"$work/ZWORDS.ZOR")" = "$before" ] || fail "the list changed"

# Ctrl+C while a save waits: the game ends with its last save, which waits on
# with the save's text on the screen, asking for no key; once the lock is let
# go, the added word is saved and the status is 130.
e2e_restart
printf '\001\000\001HELLO' >"$work/ZWORDS.ZOR"
e2e_start "$bin" "$work"
e2e_wait_for "Press number of your choice" || fail "no menu for the save"
e2e_keys 1
e2e_wait_for "Enter a 5-letter word." || fail "no play screen"
e2e_keys q u i c k Enter
e2e_wait_for "Unknown word." || fail "no question"
e2e_keys y Escape
e2e_wait_for "Do you really want to stop?" || fail "no stop question"
e2e_keys y
e2e_wait_for "HELLO" || fail "secret word not shown"
e2e_keys Enter
e2e_wait_for "Do you want to play another game?" || fail "no play-again question"
hold_lock
e2e_keys n
e2e_wait_for "Sorting and saving new word list" || fail "no save text while the lock is held"
e2e_keys C-c
sleep 0.5
e2e_screen | grep -q "Press a key" && fail "the last save asks for a key it does not read: $(e2e_screen)"
e2e_screen | grep -q "Sorting and saving new word list" || fail "the last save's wait shows nothing"
let_go
e2e_expect_restored 130
e2e_screen | grep -q "Could not save" && fail "the last save failed: $(e2e_screen)"
grep -q QUICK "$work/ZWORDS.ZOR" || fail "the added word was not saved"
echo "progress: ok"
