#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/layers.sh fails on each include planted against the floors, in a
# copy of the tree: a relative include up the floors, src/ including tools/,
# a spaced "#  include", an include of no file, a play box from the history
# or the tool, a terminal backend from the portable console or another
# backend, the portable console from a backend; and passes the tree as it is.
# Usage: layers_plants.sh
source "$(dirname "$0")/e2e/lib.sh"
src=$(cd "$(dirname "$0")/.." && pwd)
e2e_tempdir tmp
plants=(
  'src/console/spare.cpp|#include "../play/play.h"|includes src/play/play.h (floor 4, play)'
  'src/words/store.cpp|#include "wordtool.h"|nothing in src/ includes tools/'
  'src/msgbox/msgbox.cpp|#  include "play/play.h"|includes src/play/play.h (floor 4, play)'
  'src/console/terminal.cpp|#include "console/tty/tty.h"|a terminal backend: only start-up chooses one'
  'src/console/writer.cpp|#include "tty/ttyio.h"|a terminal backend: only start-up chooses one'
  'src/console/memory/memory.cpp|#include "../tty/signals.h"|a terminal backend: only start-up chooses one'
  'src/console/tty/tty.cpp|#include "console/console.h"|(floor -1, console/tty) includes src/console/console.h (floor 0, console)'
  'src/boxes/boxes.cpp|#include "nosuch/thing.h"|which is no file of src/ or tools/'
  'src/history/history.cpp|#include "score/score.h"|a play box: the rules it needs are in rules/'
  'tools/review.cpp|#include "../src/gueslist/gueslist.h"|a play box: the rules it needs are in rules/'
)
for plant in "${plants[@]}"; do
  IFS='|' read -r file line want <<<"$plant"
  rm -rf "$tmp/tree"
  mkdir -p "$tmp/tree"
  cp -r "$src/src" "$src/tools" "$tmp/tree/"
  printf '%s\n' "$line" >>"$tmp/tree/$file"
  bash "$src/scripts/layers.sh" "$tmp/tree" >"$tmp/out" 2>&1 && fail "layers.sh passed $line in $file"
  grep -qF -- "$want" "$tmp/out" || fail "layers.sh on $line in $file: $(cat "$tmp/out")"
done
bash "$src/scripts/layers.sh" "$src" >/dev/null || fail "layers.sh fails the tree as it is"
echo "layers plants: ok"
