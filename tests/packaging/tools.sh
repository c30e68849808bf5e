# SPDX-License-Identifier: MIT
# For the packaging tests: checkers that come from Debian packages of their own.
# have_tool COMMAND PACKAGE: true when COMMAND is there; otherwise says what
# is skipped and why, and is false. The tests install nothing themselves
# (./test offers to, before it runs them).
# have_file FILE PACKAGE: the same for a package known by one of its files.
have_tool() { have_it "command -v '$1'" "$1" "$2"; }
have_file() { have_it "[ -e '$1' ]" "$1" "$2"; }
have_it() {
  local test=$1 what=$2 pkg=$3
  eval "$test" >/dev/null 2>&1 && return 0
  echo "SKIPPED: $what is missing (Debian package $pkg): its checks are not run"
  return 1
}
