#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the page into BUILD/dist (default build-web; only what changed):
# Debian's emscripten, xterm.js from npm (npm ci in web/ the first time).
#   web/build.sh [BUILD [cmake options...]]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/prereq.sh
need_web
build=${1:-build-web}
shift || true
# Emscripten's optimizer runs on node and needs Debian's node modules where
# the node on PATH is not Debian's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [ ! -f web/node_modules/@xterm/xterm/lib/xterm.js ] || [ ! -d web/node_modules/playwright-core ]; then
  echo "Installing xterm.js and playwright-core from npm into web/node_modules (npm ci)..."
  (cd web && npm ci --no-audit --no-fund >"$log" 2>&1) || { cat "$log" >&2; exit 1; }
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "Building the page in $build/ (the first time takes a minute)..."
  # shellcheck disable=SC2046
  emcmake cmake -S . -B "$build" $(generator) -DCMAKE_BUILD_TYPE=Release "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
fi
cmake --build "$build" >"$log" 2>&1 || { cat "$log" >&2; echo "The page's build failed." >&2; exit 1; }
echo "The page is in $build/dist/: $(cd "$build/dist" && ls | tr '\n' ' ')"
