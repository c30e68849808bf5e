#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game against a hostile file system: a FIFO as the word list, and a
# file-size limit that a save runs into. Nothing hangs, nothing is lost, and
# each failure is told.
source "$(dirname "$0")/lib.sh"
export E2E_REPORT=1
bin=$1
list=$2
e2e_tempdir work

# A FIFO as ZWORDS.ZOR: the read-failure message at once, not a hang.
mkfifo "$work/ZWORDS.ZOR"
e2e_start "$bin" "$work"
e2e_wait_for "Program stopping." || fail "a FIFO as the word list did not end in the read-failure message"
e2e_wait_for "EXIT=1 " || fail "exit status after the read failure: $(e2e_screen | grep EXIT=)"
e2e_screen | grep -qF "Error trying to read ZWORDS.ZOR file" || fail "no read-failure line on the normal screen"
e2e_screen | grep -qx "zorps: could not read ZWORDS.ZOR: not a regular file" || fail "no reason after the read failure"
[ -p "$work/ZWORDS.ZOR" ] || fail "the FIFO was replaced"
rm -f "$work/ZWORDS.ZOR"

# A file-size limit smaller than the list: the save says so and leaves the
# old list and no temporary file behind.
command -v prlimit >/dev/null || { echo "attacks: prlimit missing (Debian package util-linux), the file-size limit part is skipped"; exit 0; }
cp "$list" "$work/ZWORDS.ZOR"
[ "$(stat -c %s "$work/ZWORDS.ZOR")" -gt 4096 ] || fail "the bundled list is too small for this test"
cat >"$work/limited" <<GATE
#!/bin/sh
exec prlimit --fsize=4096 "$bin"
GATE
chmod +x "$work/limited"
e2e_restart
e2e_start "$work/limited" "$work"
e2e_wait_for "Press number of your choice" || fail "no menu under a file-size limit"
e2e_keys 1
e2e_wait_for "Enter a 5-letter word." || fail "no play screen"
e2e_keys Q Z Q Z Q Enter
e2e_wait_for "Unknown word." || fail "no question for an unknown word"
e2e_keys y
e2e_wait_for "║ QZQZQ" || fail "guess not recorded"
e2e_keys Escape
e2e_wait_for "Do you really want to stop?" || fail "Esc did not ask"
e2e_keys y
e2e_wait_for "Sorry you didn't guess" || fail "no end of game"
e2e_keys x
e2e_wait_for "Do you want to play another game?" || fail "no play-again question"
e2e_keys n
e2e_wait_for "Could not save ZWORDS.ZOR: file size limit reached. Press a key." || fail "the failed save was not told"
e2e_keys x
e2e_wait_for "Press number of your choice" || fail "no menu after the failed save"
e2e_keys 4
# Quitting tries the save once more, and tells its failure again.
e2e_wait_for "Could not save ZWORDS.ZOR: file size limit reached. Press a key." || fail "quitting did not try the save again"
e2e_keys x
e2e_expect_restored 0
cmp -s "$list" "$work/ZWORDS.ZOR" || fail "the old list was changed by the failed save"
# The history of the game played is the game's own file; nothing else may stay.
leftover=$(find "$work" -mindepth 1 -maxdepth 1 ! -name ZWORDS.ZOR ! -name ZHISTORY.TSV ! -name limited)
[ -z "$leftover" ] || fail "files left beside the list: $leftover"
echo "attacks: ok"
