# SPDX-License-Identifier: MIT
# Checks the tools and libraries a build needs and names every Debian package
# missing at once, in one line to copy, then fails.
zorps_missing=()
# Notes the package PKG as missing unless the command CMD is on PATH.
want_cmd() { command -v "$1" >/dev/null 2>&1 || zorps_missing+=("$2"); }
# Notes the package PKG (the first argument) as missing unless one of the files exists.
want_file() {
  local pkg=$1 f
  shift
  for f in "$@"; do [ -e "$f" ] && return 0; done
  zorps_missing+=("$pkg")
}
# Fails naming every missing package, if any.
need_wanted() {
  [ ${#zorps_missing[@]} -eq 0 ] && return 0
  echo "Missing Debian packages: ${zorps_missing[*]}" >&2
  echo "Install them with: sudo apt install ${zorps_missing[*]}" >&2
  exit 1
}
want_build() {
  want_cmd cmake cmake
  want_cmd c++ g++
  want_file libncurses-dev /usr/include/ncursesw/curses.h /usr/include/curses.h
}
need_build() {
  want_build
  need_wanted
}
need_tests() {
  want_build
  want_file libgtest-dev /usr/include/gtest/gtest.h
  want_cmd tmux tmux
  need_wanted
}
need_package() {
  want_build
  want_cmd dpkg-buildpackage dpkg-dev
  want_cmd dh debhelper
  need_wanted
}
generator() {
  if command -v ninja >/dev/null 2>&1; then echo "-G Ninja"; fi
}
