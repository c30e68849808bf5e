#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `zorps --stats` on a history of GAMES games (100,000 unless given) against
# awk computing the same totals from the same file in the same run (played,
# won, lost, given up, streaks, average and best points, games by guesses,
# day's games by day and their streaks): the fastest of 5 runs each, and
# their ratio. Then the same on a 100 MB history rotated by one more game
# (--stats reads both files), with the peak memory of each --stats.
# Usage: stats.sh ZORPS [GAMES]
set -euo pipefail
game=$(readlink -f "$1")
games=${2:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A history of valid games: won, given up, lost and day's games, one a
# second (a day's game one a day), each line as the game writes it.
make_history() {
  awk -v n="$1" 'BEGIN {
    OFS = "\t"
    print "format", "time", "secret", "outcome", "guesses", "points", "mode", "clues"
    lost = "ZZZZZ=0"; for (i = 2; i <= 20; i++) lost = lost " ZZZZZ=0"
    for (i = 0; i < n; i++) {
      t = 1767225600 + i * 60
      stamp = strftime("%Y-%m-%dT%H:%M:%SZ", t, 1)
      k = i % 10
      if (k < 5) print 1, stamp, "PLANT", "won", 3, 93, "series", "CRANE=2 MOIST=1 PLANT=5"
      else if (k < 7) print 1, stamp, "HELLO", "gave-up", 1, 2, "series", "LEAST=2"
      else if (k == 7) print 1, stamp, "ABACK", "lost", 20, 0, "series", lost
      else if (k == 8) print 1, stamp, "PLANT", "won", 2, 97, "daily", "CRANE=2 PLANT=5", "day=" substr(stamp, 1, 10)
      else print 1, stamp, "HELLO", "won", 1, 100, "series", "HELLO=5"
    }
  }' >"$2"
}

# The totals --stats gives, by awk.
totals() {
  awk -F'\t' '
    $1 != "1" || NF < 8 { next }
    {
      played++; points += $6
      if ($6 > best) best = $6
      if ($4 == "won") { won++; streak++; if (streak > longest) longest = streak; wonin[$5]++ }
      else { streak = 0; if ($4 == "lost") lost++; else gaveup++ }
      if ($7 == "daily") {
        # The first day'"'"'s game of each day counts; days come in order.
        day = substr($2, 1, 10)
        if (day in daily) next
        daily[day] = 1; dp++
        num = int(mktime(substr(day, 1, 4) " " substr(day, 6, 2) " " substr(day, 9, 2) " 12 0 0") / 86400)
        if ($4 == "won") { dw++; run = (run > 0 && num == last + 1) ? run + 1 : 1; last = num; if (run > dl) dl = run }
        else run = 0
      }
    }
    END {
      printf "%d %d %d %d %d %d %.1f %d %d %d %d\n", played, won, lost, gaveup, streak, longest, points / played, best, dp, dw, dl
      for (g = 1; g <= 20; g++) printf "%d ", wonin[g]; print ""
    }' "$1"
}

# The fastest of 5 runs of a command, in milliseconds.
fastest() {
  local best="" start end t
  for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    t=$(( (end - start) / 1000 ))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }'
}
peak_kb() { { /usr/bin/time -f '%M' "$@" >/dev/null; } 2>&1 | tail -n1; }

mkdir "$work/h"
make_history "$games" "$work/h/ZHISTORY.TSV"
size=$(stat -c %s "$work/h/ZHISTORY.TSV")
ours=$(cd "$work/h" && fastest "$game" --stats)
ref=$(fastest totals "$work/h/ZHISTORY.TSV")
echo "zorps --stats, $games games ($size bytes): $ours ms, awk (same totals) $ref ms, $(awk -v a="$ours" -v b="$ref" 'BEGIN { printf "%.2f", a / b }')x awk"
ours_kb=$(cd "$work/h" && peak_kb "$game" --stats)
ref_kb=$(peak_kb bash -c "$(declare -f totals); totals \"\$1\"" totals "$work/h/ZHISTORY.TSV")
echo "zorps --stats peak memory, $games games: $ours_kb KB"
echo "zorps --stats peak memory against awk (same totals), $games games: $ours_kb KB, awk $ref_kb KB, $(awk -v a="$ours_kb" -v b="$ref_kb" 'BEGIN { printf "%.2f", a / b }')x awk"

# A 100 MB history: read whole, in the same memory.
mkdir "$work/big"
while [ "$(stat -c %s "$work/big/ZHISTORY.TSV" 2>/dev/null || echo 0)" -lt $((100 * 1024 * 1024)) ]; do
  cat "$work/h/ZHISTORY.TSV" >>"$work/big/ZHISTORY.TSV"
done
size=$(stat -c %s "$work/big/ZHISTORY.TSV")
played=$(cd "$work/big" && "$game" --stats | awk '/^Games played/ { print $3 }')
echo "zorps --stats, a $size-byte history: $played games in $(cd "$work/big" && fastest "$game" --stats) ms, peak memory $(cd "$work/big" && peak_kb "$game" --stats) KB"
