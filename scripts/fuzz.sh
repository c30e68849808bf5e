#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A short run of the loader's fuzz target, when clang's fuzzer runtime is here.
# Fails on any crash or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
runtime=$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null || true)
if [ ! -f "$runtime" ]; then
  echo "fuzz: clang's fuzzer runtime is not installed (Debian package libclang-rt-14-dev); skipped"
  exit 0
fi
source scripts/prereq.sh
# shellcheck disable=SC2046
CXX=clang++ cmake -S . -B build-fuzz $(generator) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORPS_FUZZ=ON -DZORPS_TESTS=OFF >/dev/null
cmake --build build-fuzz --target load_fuzz >/dev/null
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/* "$corpus/"
echo "fuzz: running the loader's fuzz target for ${seconds} s"
build-fuzz/fuzz/load_fuzz -max_total_time="$seconds" -max_len=2048 -print_final_stats=1 "$corpus" 2>build-fuzz/fuzz.log ||
  { tail -n 40 build-fuzz/fuzz.log; echo "fuzz: FAILED"; exit 1; }
grep -E '^stat::number_of_executed_units' build-fuzz/fuzz.log || true
echo "fuzz: no crash"
