#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The layer rule: a file under src/ includes only files of its own floor or a
# lower one. The floors, from the bottom (docs/ARCHITECTURE.md draws them):
floor_of() {
  case $1 in
    console) echo 0 ;;
    boxes | msgbox) echo 1 ;;
    words | helper) echo 2 ;;
    guess | gueslist | score | knwnlist | posslist | usedlist | note | history) echo 3 ;;
    play | instruct) echo 4 ;;
    menu | main) echo 5 ;;
    *) echo "" ;;
  esac
}
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
for file in src/*/*; do
  room=$(basename "$(dirname "$file")")
  own=$(floor_of "$room")
  if [ -z "$own" ]; then
    echo "layers: $file is in src/$room/, a room on no floor (add it to scripts/layers.sh)" >&2
    status=1
    continue
  fi
  while IFS= read -r target; do
    other=$(floor_of "$target")
    if [ -z "$other" ]; then
      echo "layers: $file includes $target/, a room on no floor" >&2
      status=1
    elif [ "$other" -gt "$own" ]; then
      echo "layers: $file (floor $own, $room) includes $target/ (floor $other)" >&2
      status=1
    elif [ "$target" = menu ] && [ "$room" != main ] && [ "$room" != menu ]; then
      echo "layers: $file includes the menu; only start-up may" >&2
      status=1
    fi
  done < <(sed -n 's|^#include "\([a-z0-9_]*\)/.*|\1|p' "$file")
done
[ $status = 0 ] && echo "layers: every include keeps to its floor"
exit $status
