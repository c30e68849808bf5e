#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The word list tool against its floors, three rounds, each figure timed in
# turn with its floor in the same round (median of 9 runs each), so that a
# busy shared machine slows both alike (Release build in build-bench/):
# - the helper in mid-game: `candidates --best` at the largest group the
#   helper's first guess leaves on the bundled list, against `candidates`
#   at the same position (the list read, the masks made and matched, the
#   words printed), target within 2x; the build puts the opening book
#   beside the tool, so this is a position of the book, answered from it
#   (the live rule there is timed too, for reference); and the same at the
#   largest position a game played by the helper's guesses reaches that the
#   book leaves to the live rule;
# - `simulate` on the bundled list, target under 1.5 s;
# - `import` of 32,767 new words against `cp` of the same text, within 2x;
# - `export` of the list against `cat` of its output, within 1.5x.
# ZORPS_WORDS names another zorps-words to measure (an older build, say);
# then nothing is built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/prereq.sh
tool=${ZORPS_WORDS:-}
if [ -z "$tool" ]; then
  # shellcheck disable=SC2046
  cmake -S . -B build-bench $(generator) -DCMAKE_BUILD_TYPE=Release -DZORPS_BENCH=ON -DZORPS_TESTS=OFF >/dev/null
  cmake --build build-bench --target zorps-words >/dev/null
  tool=$root/build-bench/zorps-words
fi
tool=$(realpath "$tool")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
"$tool" --file bundled.zor import "$root/data/words.txt" >/dev/null
# 32,767 different words of random letters, the same every run.
awk 'BEGIN { srand(7); while (n < 32767) { w = ""; for (i = 0; i < 5; i++) w = w sprintf("%c", 65 + int(rand() * 26));
             if (!(w in seen)) { seen[w] = 1; print w; n++ } } }' >words.txt
"$tool" --file large.zor import words.txt >/dev/null
"$tool" --file large.zor export >exported.txt

# The median of 9 runs of COMMAND (eval'd), in ms; SETUP runs untimed before each.
median_ms() {
  local setup=$1 command=$2 times=() start
  for _ in 1 2 3 4 5 6 7 8 9; do
    eval "$setup"
    start=$(date +%s%N)
    eval "$command"
    times+=($(($(date +%s%N) - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 5p | awk '{ printf "%.2f", $1 / 1e6 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# The middle of three numbers.
middle() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
helper=() live=() simulate=() import=() export=()

# The helper's first guess, and the count that leaves the most candidates after it.
first=$("$tool" --file bundled.zor candidates --best | sed -n 's/^best guess: \([A-Z]*\).*/\1/p')
worst=0 most=0
for c in 0 1 2 3 4 5; do
  n=$("$tool" --file bundled.zor candidates "$first=$c" 2>/dev/null | wc -l || true)
  if [ "$n" -gt "$most" ]; then most=$n worst=$c; fi
done
clue=$first=$worst
# The largest position a game played by the helper's guesses reaches that the
# book does not answer: there the live rule works, at its most.
live_most=0 live_clues=
queue=("")
while [ ${#queue[@]} -gt 0 ]; do
  at=${queue[0]} queue=("${queue[@]:1}")
  # shellcheck disable=SC2086 # the clues of the position, one word each
  answer=$("$tool" --file bundled.zor candidates --best $at 2>/dev/null || true)
  n=$(printf '%s\n' "$answer" | grep -c '^[A-Z]\{5\}$' || true)
  [ "$n" -gt 2 ] || continue
  guess=$(printf '%s\n' "$answer" | sed -n 's/^best guess: \([A-Z]*\).*/\1/p')
  if printf '%s\n' "$answer" | grep -q '^best guess: .*(the opening book.s guess)'; then
    for c in 0 1 2 3 4 5; do queue+=("$at $guess=$c"); done
  elif [ "$n" -gt "$live_most" ]; then
    live_most=$n live_clues=$at
  fi
done
live_clues=${live_clues# }
echo "load before: $(uptime | sed 's/.*load average/load average/') ($(nproc) CPUs, a machine shared with other builds)"
for round in 1 2 3; do
  f=$(median_ms : "'$tool' --file bundled.zor candidates $clue >/dev/null")
  b=$(median_ms : "'$tool' --file bundled.zor candidates --best $clue >/dev/null")
  helper+=("$(ratio "$b" "$f")")
  echo "round $round: helper in mid-game ($clue, $most candidates): $b ms, floor (candidates $clue) $f ms: ${helper[-1]}x   target <= 2x"
  if [ -n "$live_clues" ]; then
    f=$(median_ms : "'$tool' --file bundled.zor candidates $live_clues >/dev/null")
    b=$(median_ms : "'$tool' --file bundled.zor candidates --best $live_clues >/dev/null")
    live+=("$(ratio "$b" "$f")")
    echo "round $round: helper at the largest position the book leaves to the rule ($live_clues, $live_most candidates): $b ms, floor $f ms: ${live[-1]}x   target <= 2x"
  fi
  f=$(median_ms : "'$tool' --file bundled.zor candidates $clue >/dev/null")
  l=$(median_ms : "'$tool' --file bundled.zor candidates --best --no-book $clue >/dev/null")
  echo "round $round: the live rule there without the book: $l ms: $(ratio "$l" "$f")x"
  s=$(median_ms : "'$tool' --file bundled.zor simulate >/dev/null")
  simulate+=("$(awk -v s="$s" 'BEGIN { printf "%.2f", s / 1000 }')")
  echo "round $round: simulate on the bundled list: ${simulate[-1]} s   target <= 1.5 s"
  f=$(median_ms "rm -f copy.txt" "cp words.txt copy.txt")
  b=$(median_ms "rm -f new.zor" "'$tool' --file new.zor import words.txt >/dev/null")
  import+=("$(ratio "$b" "$f")")
  echo "round $round: import of 32,767 new words: $b ms, floor (cp of the text) $f ms: ${import[-1]}x   target <= 2x"
  f=$(median_ms : "cat exported.txt >copy.txt")
  b=$(median_ms : "'$tool' --file large.zor export >copy.txt")
  export+=("$(ratio "$b" "$f")")
  echo "round $round: export of 32,767 words: $b ms, floor (cat of its output) $f ms: ${export[-1]}x   target <= 1.5x"
done
echo "load after: $(uptime | sed 's/.*load average/load average/')"
echo "middle of 3, helper in mid-game against candidates there: $(middle "${helper[@]}")x"
[ ${#live[@]} -eq 0 ] || echo "middle of 3, helper at the largest position the book leaves to the rule: $(middle "${live[@]}")x"
echo "middle of 3, simulate on the bundled list: $(middle "${simulate[@]}") s"
echo "middle of 3, import against cp: $(middle "${import[@]}")x"
echo "middle of 3, export against cat: $(middle "${export[@]}")x"
echo "helper strength: simulate $("$tool" --file bundled.zor simulate | tail -n1)"
echo "helper strength without the book: simulate $("$tool" --file bundled.zor simulate --no-book | tail -n1)"
"$tool" --file bundled.zor candidates --best "$clue" | tail -n1 | grep -q "opening book" ||
  echo "warning: $clue is not a position of the opening book: is ZBOOK.ZOR beside $tool?"
