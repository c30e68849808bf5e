#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the C++ sources against .clang-format and .clang-tidy; fails on the
# first violation of either. Usage: scripts/lint.sh BUILD_DIR (a build folder
# with compile_commands.json). Where a tool is missing it says so and skips it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/lint.sh BUILD_DIR}
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tools tests bench fuzz -name '*.cpp' -o -name '*.h')
status=0
if command -v clang-format >/dev/null 2>&1; then
  clang-format --dry-run -Werror "${sources[@]}" || { echo "lint: clang-format found code out of style (clang-format -i FILE fixes it)." >&2; status=1; }
else
  echo "lint: clang-format is missing (Debian package clang-format): the style goes unchecked." >&2
fi
if command -v run-clang-tidy >/dev/null 2>&1; then
  # Every translation unit of our own in the build's compile database.
  if ! run-clang-tidy -quiet -p "$build" -j "$(nproc)" '^'"$PWD"'/(src|tools|tests|bench|fuzz)/' >"$build/clang-tidy.log" 2>&1; then
    grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u >&2 || cat "$build/clang-tidy.log" >&2
    echo "lint: clang-tidy found problems (the whole report is in $build/clang-tidy.log)." >&2
    status=1
  fi
else
  echo "lint: clang-tidy is missing (Debian package clang-tidy): the checks go unrun." >&2
fi
exit $status
