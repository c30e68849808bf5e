#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The prerequisite checks of ./play and ./test name every missing package at
# once, in one line to copy: on a PATH without the build tools, both cmake
# and g++ are named; with everything there, nothing is.
# Usage: prereq.sh
source "$(dirname "$0")/../e2e/lib.sh"
src=$(cd "$(dirname "$0")/../.." && pwd)
e2e_tempdir tmp
# A PATH with the shell's basics and none of the build's tools.
mkdir "$tmp/bin"
for tool in bash dirname cat; do ln -s "$(command -v "$tool")" "$tmp/bin/$tool"; done
PATH=$tmp/bin bash -c "source '$src/scripts/prereq.sh'; need_tests" >"$tmp/out" 2>"$tmp/err" && fail "need_tests passed without cmake and g++"
grep -qx 'Install them with: sudo apt install cmake g++ .*tmux' "$tmp/err" || fail "not every missing package named in one line: $(cat "$tmp/err")"
bash -c "source '$src/scripts/prereq.sh'; need_build" >"$tmp/out" 2>"$tmp/err" || fail "need_build fails on this machine: $(cat "$tmp/err")"
echo "prereq: ok"
