#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays every word of the bundled list (data/words.txt, or the text file given)
# with zorps-words simulate, always taking --best and then --worst-case, and
# prints the figures (Release build in build-bench/). Extra arguments after the
# file go to simulate (e.g. --sample 500 --seed 3).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/prereq.sh
words=${1:-data/words.txt}
shift || true
# shellcheck disable=SC2046
cmake -S . -B build-bench $(generator) -DCMAKE_BUILD_TYPE=Release -DZORPS_BENCH=ON -DZORPS_TESTS=OFF >/dev/null
cmake --build build-bench --target zorps-words >/dev/null
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
build-bench/zorps-words --file "$dir/ZWORDS.ZOR" import "$words" >/dev/null ||
  echo "simulate.sh: the import reported problems (above); what it took is played" >&2
for rule in --best --worst-case; do
  args=("$@")
  [ "$rule" = --worst-case ] && args+=(--worst-case)
  echo "== simulate $rule"
  start=$(date +%s.%N)
  build-bench/zorps-words --file "$dir/ZWORDS.ZOR" simulate ${args[@]+"${args[@]}"}
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "(%.2f s)\n", e - s }'
done
