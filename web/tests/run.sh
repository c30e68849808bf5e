#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser tests: builds the tests' page (build-web-test/, only what
# changed) and runs web/tests/*.test.mjs in headless Chromium against it and
# against the terminal game. Skips (status 77), saying why, where emscripten,
# node, npm or chromium is missing or npm cannot install the test's packages.
#   web/tests/run.sh ZORPS ZORPS_TESTCLOCK BUNDLED_LIST
set -uo pipefail
[ $# -eq 3 ] || { echo "Usage: web/tests/run.sh ZORPS ZORPS_TESTCLOCK BUNDLED_LIST" >&2; exit 2; }
game=$1 testclock=$2 bundled=$3
cd "$(dirname "$0")/../.."
source scripts/prereq.sh
missing=$(missing_web)
if [ -n "$missing" ]; then
  echo "The browser tests skip: missing Debian packages: $missing"
  exit 77
fi
if [ ! -d web/node_modules/playwright-core ] || [ ! -f web/node_modules/@xterm/xterm/lib/xterm.js ]; then
  (cd web && npm ci --no-audit --no-fund >/dev/null 2>&1) ||
    { echo "The browser tests skip: npm ci in web/ failed (no npm registry?)"; exit 77; }
fi
web/build.sh build-web-test -DZORPS_WEB_TESTING=ON || exit 1
ZORPS_WEB_DIST=$PWD/build-web-test/dist ZORPS_GAME=$game ZORPS_TESTCLOCK=$testclock ZORPS_BUNDLED=$bundled \
  exec node --test web/tests/
