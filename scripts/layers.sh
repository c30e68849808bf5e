#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The layer rule: a file under src/ includes only files of its own floor or a
# lower one, and nothing of tools/; tools/ stands beside the game and may use
# any floor but the play boxes: the history and the tool take the game's
# rules from rules/, not from a box of the play screen. Every quoted #include is followed to the file it names (beside
# the including file first, then from src/, then from tools/, as the compiler
# finds it), so "../play/play.h" counts as much as "play/play.h".
# A room is a folder of src/ or, for the terminal backends and their seam,
# a folder of src/console/ (console/tty...). The terminal backends stand
# below the portable console, on floor -1, and are reached through the seam
# (console/backend/backend.h): only start-up includes one, to choose the
# terminal, and a backend includes no other.
# The floors, from the bottom (docs/ARCHITECTURE.md draws them):
# Usage: layers.sh [ROOT]   (the checkout unless given)
floor_of() {
  case $1 in
    console/backend | console/tty | console/memory | console/browser) echo -1 ;;
    console | rules | safefile | install) echo 0 ;;
    boxes | msgbox) echo 1 ;;
    words | helper) echo 2 ;;
    guess | gueslist | score | knwnlist | posslist | usedlist | note | history) echo 3 ;;
    play | plain | instruct) echo 4 ;;
    menu | main) echo 5 ;;
    *) echo "" ;;
  esac
}
# The terminal backends.
is_backend() {
  case $1 in
    console/tty | console/memory | console/browser) return 0 ;;
    *) return 1 ;;
  esac
}
# The boxes of the play screen.
is_play_box() {
  case $1 in
    guess | gueslist | score | knwnlist | posslist | usedlist | note) return 0 ;;
    *) return 1 ;;
  esac
}
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
status=0
complain() {
  echo "layers: $*" >&2
  status=1
}
# The room of a path relative to the root: src/ROOM/FILE gives ROOM,
# src/ROOM/SUB/FILE gives ROOM/SUB, tools/... gives "tools", anything else
# nothing.
room_of() {
  local rest=${1#src/}
  case $1 in
    src/*/*/*) echo "${rest%/*}" ;;
    src/*/*) echo "${rest%%/*}" ;;
    tools/*) echo tools ;;
    *) echo "" ;;
  esac
}
# The file an include names, as the compiler finds it from FILE; empty when none.
resolve() {
  local file=$1 name=$2 dir candidate
  dir=$(dirname "$file")
  for candidate in "$dir/$name" "src/$name" "tools/$name"; do
    if [ -f "$candidate" ]; then
      realpath -m --relative-to=. "$candidate"
      return
    fi
  done
}
for file in src/*/* src/*/*/* tools/*.cpp tools/*.h; do
  [ -f "$file" ] || continue
  room=$(room_of "$file")
  own=
  if [ "$room" != tools ]; then
    own=$(floor_of "$room")
    [ -n "$own" ] || { complain "$file is in src/$room/, a room on no floor (add it to scripts/layers.sh)"; continue; }
  fi
  while IFS= read -r name; do
    path=$(resolve "$file" "$name")
    [ -n "$path" ] || { complain "$file includes \"$name\", which is no file of src/ or tools/"; continue; }
    target=$(room_of "$path")
    if is_backend "$target" && [ "$target" != "$room" ] && [ "$room" != main ]; then
      complain "$file includes $path, a terminal backend: only start-up chooses one; the console reaches it through console/backend/backend.h"
      continue
    fi
    if [ "$room" = tools ] || [ "$room" = history ]; then
      if is_play_box "$target"; then
        complain "$file includes $path, a play box: the rules it needs are in rules/"
        continue
      fi
    fi
    if [ "$room" = tools ]; then
      [ -n "$target" ] || complain "$file includes $path, outside src/ and tools/"
      continue
    fi
    if [ "$target" = tools ]; then
      complain "$file includes $path: nothing in src/ includes tools/"
      continue
    fi
    other=$(floor_of "$target")
    if [ -z "$other" ]; then
      complain "$file includes $path, in a room on no floor"
    elif [ "$other" -gt "$own" ]; then
      complain "$file (floor $own, $room) includes $path (floor $other, $target)"
    elif [ "$target" = menu ] && [ "$room" != main ] && [ "$room" != menu ]; then
      complain "$file includes the menu; only start-up may"
    fi
  done < <(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*|\1|p' "$file")
done
[ $status = 0 ] && echo "layers: every include keeps to its floor"
exit $status
