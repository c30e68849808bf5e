#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The builder's flags have the last word: a Release build configured with
# CXXFLAGS=-D_FORTIFY_SOURCE=3 compiles with level 3 and nothing undoing it,
# a builder's -Wno-shadow comes after the project's -Wshadow and a builder's
# -O1 after the build type's -O3, and LDFLAGS
# come after the project's link flags; without them, the project hardens a
# Release build itself (fortify level 2).
# Usage: flags.sh
source "$(dirname "$0")/../e2e/lib.sh"
src=$(cd "$(dirname "$0")/../.." && pwd)
e2e_tempdir tmp
# The compile line of main.cpp and the link line of the game, as CMake would run them.
lines() {
  local build=$1
  shift
  env "$@" cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZORPS_TESTS=OFF >"$build.log" 2>&1 ||
    { cat "$build.log" >&2; fail "cmake failed"; }
  grep -E '"command": .*src/main/main\.cpp' "$build/compile_commands.json" | head -n1
}
given=$(lines "$tmp/given" CXXFLAGS='-D_FORTIFY_SOURCE=3 -Wno-shadow -O1' LDFLAGS='-Wl,-z,lazy')
case $given in *-D_FORTIFY_SOURCE=3*) ;; *) fail "CXXFLAGS' fortify level 3 is not on the compile line: $given" ;; esac
case $given in *-U_FORTIFY_SOURCE* | *-D_FORTIFY_SOURCE=2*) fail "the compile line changes the builder's fortify level: $given" ;; esac
[[ $given == *" -Wshadow "*" -Wno-shadow "* ]] || fail "the builder's -Wno-shadow is not after the project's -Wshadow: $given"
[[ $given == *" -O3 "*" -O1 "* && $given != *" -O1 "*" -O3 "* ]] || fail "the builder's -O1 is not the last -O: $given"
link=$(grep -rh -- '-Wl,-z,lazy' "$tmp/given/CMakeFiles/zorps.dir/link.txt" 2>/dev/null || grep -rh -- '-Wl,-z,lazy' "$tmp/given/build.ninja")
[[ $link == *"-Wl,-z,now "*"-Wl,-z,lazy"* ]] || fail "LDFLAGS are not after the project's link flags: $link"
plain=$(lines "$tmp/plain" -u CXXFLAGS -u LDFLAGS)
case $plain in *" -D_FORTIFY_SOURCE=2 "*"-fstack-protector-strong"*) ;; *) fail "a Release build is not hardened: $plain" ;; esac
echo "flags: ok"
