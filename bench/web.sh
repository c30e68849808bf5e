#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's figures against their floors (bench/web.mjs): builds the page
# into build-web/ (web/build.sh) unless a folder is given, then measures it
# in headless Chromium.
#   bench/web.sh [DIST]
set -euo pipefail
cd "$(dirname "$0")/.."
dist=${1:-}
if [ -z "$dist" ]; then
  web/build.sh build-web >/dev/null
  dist=build-web/dist
fi
exec node bench/web.mjs "$dist"
