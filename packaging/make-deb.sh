#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the source and binary packages as a distribution builds them: the
# release tarball as zorps_VERSION.orig.tar.gz, unpacked in OUT_DIR, with
# debian/ of this checkout put in, and dpkg-buildpackage run there (source
# format 3.0 (quilt)), so the checkout stays as it is. Prints the path of the
# .changes file.
# Usage: packaging/make-deb.sh [OUT_DIR [TARBALL]]   (build-deb unless given)
# Without TARBALL, the tarball is made of the checkout's files as they are now
# (cmake/dist.sh --worktree), so what is tested is what is there.
# DEB_BUILD_OPTIONS passes through: nocheck skips the tests, parallel=N.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/prereq.sh"
need_package
out=$(mkdir -p "${1:-$root/build-deb}" && cd "${1:-$root/build-deb}" && pwd)
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
upstream=${version%-*}
if [ -n "${2:-}" ]; then
  tarball=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
else
  tarball=$("$root/cmake/dist.sh" "$out" --worktree)
fi
[ "$(basename "$tarball")" = "zorps-$upstream.tar.gz" ] ||
  { echo "make-deb: debian/changelog packages $upstream, the tarball is $(basename "$tarball")" >&2; exit 1; }
orig=$out/zorps_$upstream.orig.tar.gz
[ "$tarball" -ef "$orig" ] || cp -f "$tarball" "$orig"
tree=$out/zorps-$upstream
rm -rf "$tree"
tar -C "$out" -xzf "$orig"
[ -d "$tree" ] || { echo "make-deb: $(basename "$tarball") does not unpack to zorps-$upstream/" >&2; exit 1; }
rm -rf "$tree/debian"
cp -R "$root/debian" "$tree/debian"
log=$out/build.log
(cd "$tree" && dpkg-buildpackage -us -uc) >"$log" 2>&1 || { tail -n 60 "$log" >&2; echo "make-deb: dpkg-buildpackage failed (the whole log: $log)" >&2; exit 1; }
printf '%s\n' "$out/zorps_${version}_$(dpkg --print-architecture).changes"
