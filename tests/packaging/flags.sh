#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The builder's flags have the last word: a Release build configured with
# CXXFLAGS=-D_FORTIFY_SOURCE=3 compiles with level 3 and nothing undoing it,
# a builder's -Wno-shadow comes after the project's -Wshadow and a builder's
# -O1 after the build type's -O3, and LDFLAGS
# come after the project's link flags (a builder's --no-as-needed after the
# project's --as-needed); without them, the project hardens a Release build
# itself (fortify level 2) and, on Linux, links only the libraries it calls.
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
given=$(lines "$tmp/given" CXXFLAGS='-D_FORTIFY_SOURCE=3 -Wno-shadow -O1' LDFLAGS='-Wl,-z,lazy -Wl,--no-as-needed')
case $given in *-D_FORTIFY_SOURCE=3*) ;; *) fail "CXXFLAGS' fortify level 3 is not on the compile line: $given" ;; esac
case $given in *-U_FORTIFY_SOURCE* | *-D_FORTIFY_SOURCE=2*) fail "the compile line changes the builder's fortify level: $given" ;; esac
[[ $given == *" -Wshadow "*" -Wno-shadow "* ]] || fail "the builder's -Wno-shadow is not after the project's -Wshadow: $given"
[[ $given == *" -O3 "*" -O1 "* && $given != *" -O1 "*" -O3 "* ]] || fail "the builder's -O1 is not the last -O: $given"
link=$(grep -rh -- '-Wl,-z,lazy' "$tmp/given/CMakeFiles/zorps.dir/link.txt" 2>/dev/null || grep -rh -- '-Wl,-z,lazy' "$tmp/given/build.ninja")
[[ $link == *"-Wl,-z,now "*"-Wl,-z,lazy"* ]] || fail "LDFLAGS are not after the project's link flags: $link"
plain=$(lines "$tmp/plain" -u CXXFLAGS -u LDFLAGS)
case $plain in *" -D_FORTIFY_SOURCE=2 "*"-fstack-protector-strong"*) ;; *) fail "a Release build is not hardened: $plain" ;; esac
if [ "$(uname -s)" = Linux ]; then
  [[ $link == *"-Wl,--as-needed "*"-Wl,--no-as-needed"* ]] ||
    fail "the builder's --no-as-needed is not after the project's --as-needed: $link"
  plainLink=$(grep -h -- '-Wl,-z,now' "$tmp/plain/CMakeFiles/zorps.dir/link.txt" 2>/dev/null ||
    grep -h -m1 -- '-Wl,-z,now' "$tmp/plain/build.ninja")
  [[ $plainLink == *"-Wl,--as-needed"* ]] || fail "a Release build links libraries it does not call: $plainLink"
fi
echo "flags: ok"
