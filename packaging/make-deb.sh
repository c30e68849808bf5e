#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian package: a Release build (hardened) for the prefix /usr in
# the games layout, the player's command in /usr/games and the game's data in
# /usr/share/games/zorps/, then cpack -G DEB. Prints the path of the .deb.
# Usage: packaging/make-deb.sh [BUILD_DIR [OUT_DIR [CMAKE_ARG...]]]
# BUILD_DIR is build-deb unless given, OUT_DIR the build folder; cmake
# arguments after them set more, for example
#   packaging/make-deb.sh build-deb build-deb '-DZORPS_MAINTAINER=Jo Doe <jo@example.org>'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/prereq.sh"
need_build
need_cmd dpkg-deb dpkg
build=${1:-$root/build-deb}
out=${2:-$build}
shift $(($# < 2 ? $# : 2))
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The sanitizers and the fuzzers are turned off even when a build folder used
# again has them on: they would leave the programs unhardened and make the
# package depend on their runtimes.
# shellcheck disable=SC2046
cmake -S "$root" -B "$build" $(generator) -DCMAKE_BUILD_TYPE=Release -DZORPS_TESTS=OFF \
  -DZORPS_SANITIZE=OFF -DZORPS_FUZZ=OFF -DCMAKE_INSTALL_PREFIX=/usr -DZORPS_INSTALL_GAMESDIR=games -DZORPS_INSTALL_GAMESDATADIR=share/games \
  "$@" >"$log" 2>&1 || { cat "$log" >&2; echo "make-deb: cmake failed" >&2; exit 1; }
cmake --build "$build" >"$log" 2>&1 || { cat "$log" >&2; echo "make-deb: the build failed" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)  # cpack runs in the build folder
(cd "$build" && cpack -G DEB -B "$out") >"$log" 2>&1 || { cat "$log" >&2; echo "make-deb: cpack failed" >&2; exit 1; }
# cpack names the package it made: "CPack: - package: PATH generated."
deb=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$log" | tail -n1)
[ -f "$deb" ] || { cat "$log" >&2; echo "make-deb: cpack made no package" >&2; exit 1; }
printf '%s\n' "$deb"
