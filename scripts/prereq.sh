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
# The page (./play --web, the browser tests): Debian's emscripten and node
# (npm with it), and chromium for the tests.
want_web() {
  want_cmd cmake cmake
  want_cmd em++ emscripten
  want_cmd node nodejs
  want_cmd npm npm
}
need_web() {
  want_web
  need_wanted
}
# The commands the browser tests need that are not here, one line.
missing_web() {
  local out=()
  command -v em++ >/dev/null 2>&1 || out+=(emscripten)
  command -v node >/dev/null 2>&1 || out+=(nodejs)
  command -v npm >/dev/null 2>&1 || out+=(npm)
  command -v chromium >/dev/null 2>&1 || [ -x /usr/bin/chromium ] || out+=(chromium)
  echo "${out[*]}"
}
need_package() {
  want_build
  want_cmd dpkg-buildpackage dpkg-dev
  want_cmd dh debhelper
  need_wanted
}
# The checkers that only some tests use, each PACKAGE:COMMAND or
# PACKAGE:/a/file/it/installs. Without one, the checks that use it skip,
# saying so.
zorps_checkers=(lintian:lintian appstream:appstreamcli desktop-file-utils:desktop-file-validate
  bash-completion:/usr/share/bash-completion/bash_completion man-db:man ncurses-term:/usr/share/terminfo/x/xterm-direct)
# The packages of zorps_checkers that are not here, one line.
missing_checkers() {
  local entry pkg what out=()
  for entry in "${zorps_checkers[@]}"; do
    pkg=${entry%%:*} what=${entry#*:}
    case $what in
      /*) [ -e "$what" ] || out+=("$pkg") ;;
      *) command -v "$what" >/dev/null 2>&1 || out+=("$pkg") ;;
    esac
  done
  echo "${out[*]}"
}
# A package build (dpkg-buildpackage, debhelper, or debian/rules itself)
# installs nothing: its build dependencies are all it may have.
in_package_build() {
  [ -n "${ZORPS_PACKAGE_BUILD:-}${DEB_RULES_REQUIRES_ROOT:-}${DEB_BUILD_OPTIONS:-}" ] && return 0
  [ -n "$(compgen -e DH_INTERNAL_ || :)" ]
}
# Installs the missing checkers when we are root, not in a package build and
# not told otherwise (the argument "no"), naming them in one line first;
# otherwise names them and says their checks skip.
offer_checkers() {
  local allow=$1 missing why=
  missing=$(missing_checkers)
  [ -n "$missing" ] || return 0
  if [ "$allow" = no ]; then
    why="--no-install"
  elif in_package_build; then
    why="in a package build"
  elif [ "$(id -u)" != 0 ]; then
    why="not root"
  elif ! command -v apt-get >/dev/null 2>&1; then
    why="no apt-get"
  fi
  if [ -z "$why" ]; then
    echo "Installing the Debian packages of the optional checks: $missing (./test --no-install skips those checks instead)"
    # A first try with the package lists as they are, then with fresh ones;
    # apt's own output is shown only when both fail.
    local log
    log=$(mktemp)
    # shellcheck disable=SC2086
    if apt-get install -y -q -o DPkg::Lock::Timeout=120 $missing >"$log" 2>&1 ||
      { apt-get update -q >"$log" 2>&1 && apt-get install -y -q -o DPkg::Lock::Timeout=120 $missing >"$log" 2>&1; }; then
      rm -f "$log"
      return 0
    fi
    tail -n 5 "$log" >&2
    rm -f "$log"
    why="apt-get install failed"
    missing=$(missing_checkers)
    [ -n "$missing" ] || return 0
  fi
  echo "Not installed ($why): $missing; the checks that need them skip, saying so"
}
generator() {
  if command -v ninja >/dev/null 2>&1; then echo "-G Ninja"; fi
}
