# SPDX-License-Identifier: MIT
# Checks the tools and libraries the build needs; names the Debian package of
# the first one missing, in one line, and fails.
need_cmd() {
  command -v "$1" >/dev/null 2>&1 || { echo "Missing $1: install the Debian package $2 (sudo apt install $2)." >&2; exit 1; }
}
need_file() {
  local pkg=$1; shift
  local f
  for f in "$@"; do [ -e "$f" ] && return 0; done
  echo "Missing $(basename "$1"): install the Debian package $pkg (sudo apt install $pkg)." >&2
  exit 1
}
need_build() {
  need_cmd cmake cmake
  need_cmd c++ g++
  need_file libncurses-dev /usr/include/ncursesw/curses.h /usr/include/curses.h
}
need_tests() {
  need_build
  need_file libgtest-dev /usr/include/gtest/gtest.h
  need_cmd tmux tmux
}
generator() {
  if command -v ninja >/dev/null 2>&1; then echo "-G Ninja"; fi
}
