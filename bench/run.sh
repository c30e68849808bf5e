#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them: the word list benchmark, then
# the terminal script (CPU while waiting, bytes sent).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/prereq.sh
need_tests
[ -e /usr/include/benchmark/benchmark.h ] || { echo "Missing benchmark.h: install the Debian package libbenchmark-dev (sudo apt install libbenchmark-dev)." >&2; exit 1; }
# shellcheck disable=SC2046
cmake -S . -B build-bench $(generator) -DCMAKE_BUILD_TYPE=Release -DZORPS_BENCH=ON -DZORPS_TESTS=OFF >/dev/null
cmake --build build-bench >/dev/null
build-bench/bench/words_bench "$@"
echo
build-bench/bench/candidates_bench
echo
bench/terminal.sh "$root/build-bench/zorps"
echo
bench/browser.sh "$root/build-bench/zorps"
