#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The pictures of the README: every scene of tools/screenshot.cpp as docs/SCENE.svg.
#   scripts/pictures.sh                 builds zorps-screenshot (in build/) and rewrites docs/*.svg
#   scripts/pictures.sh --check [BIN]   makes them afresh in a temporary folder (with BIN, if
#                                       given) and fails when one in docs/ differs or is missing
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ "${1:-}" = --check ]; then
  bin=${2:-}
else
  source scripts/prereq.sh
  need_build
  if [ ! -f build/CMakeCache.txt ]; then
    # shellcheck disable=SC2046
    cmake -S . -B build $(generator) -DCMAKE_BUILD_TYPE=Release -DZORPS_TESTS=OFF >/dev/null
  fi
  cmake --build build --target zorps-screenshot >/dev/null
  bin=build/zorps-screenshot
fi
[ -x "$bin" ] || { echo "pictures: no zorps-screenshot (build it first)" >&2; exit 1; }

if [ "${1:-}" != --check ]; then
  mkdir -p docs
  "$bin" data/words.txt docs
  "$bin" --scenes | while read -r scene _; do echo "docs/$scene.svg"; done
  exit 0
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" data/words.txt "$tmp"
if command -v python3 >/dev/null 2>&1; then
  python3 -c 'import sys, xml.dom.minidom as m; [m.parse(f) for f in sys.argv[1:]]' "$tmp"/*.svg ||
    { echo "pictures: a picture is not well-formed XML" >&2; exit 1; }
fi
stale=0
while read -r scene _; do
  if [ ! -f "docs/$scene.svg" ]; then
    echo "docs/$scene.svg is missing" >&2
    stale=1
  elif ! cmp -s "$tmp/$scene.svg" "docs/$scene.svg"; then
    echo "docs/$scene.svg is out of date:" >&2
    diff "docs/$scene.svg" "$tmp/$scene.svg" | head -n 20 >&2
    stale=1
  fi
done < <("$bin" --scenes)
if [ $stale = 1 ]; then
  echo "Run scripts/pictures.sh to make the pictures again." >&2
  exit 1
fi
echo "pictures: every picture in docs/ is up to date"
