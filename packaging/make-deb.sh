#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the source and binary packages with dpkg-buildpackage from debian/,
# as a distribution builds them, in a copy of the source tree under OUT_DIR
# (the files git does not ignore, or the whole tree outside a git checkout),
# so the checkout stays as it is. Prints the path of the .changes file.
# Usage: packaging/make-deb.sh [OUT_DIR]   (build-deb unless given)
# DEB_BUILD_OPTIONS passes through: nocheck skips the tests, parallel=N.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/prereq.sh"
need_package
out=$(mkdir -p "${1:-$root/build-deb}" && cd "${1:-$root/build-deb}" && pwd)
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
tree=$out/zorps-$version
rm -rf "$tree"
mkdir -p "$tree"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done | xargs -0 cp -P --parents -t "$tree")
else
  tar -C "$root" --exclude='./build*' --exclude=./play-data -cf - . | tar -C "$tree" -xf -
fi
log=$out/build.log
(cd "$tree" && dpkg-buildpackage -us -uc) >"$log" 2>&1 || { tail -n 60 "$log" >&2; echo "make-deb: dpkg-buildpackage failed (the whole log: $log)" >&2; exit 1; }
printf '%s\n' "$out/zorps_${version}_$(dpkg --print-architecture).changes"
