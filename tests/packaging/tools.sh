# SPDX-License-Identifier: MIT
# For the packaging tests: checkers that come from Debian packages of their own.
# have_tool COMMAND PACKAGE: true when COMMAND is there; as root a missing one
# is installed first. Otherwise says what was skipped and why, and is false.
# have_file FILE PACKAGE: the same for a package known by one of its files.
have_tool() { have_it "command -v '$1'" "$1" "$2"; }
have_file() { have_it "[ -e '$1' ]" "$1" "$2"; }
have_it() {
  local test=$1 what=$2 pkg=$3
  eval "$test" >/dev/null 2>&1 && return 0
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    # Another test may be installing at the same time: wait for dpkg's lock.
    apt-get install -y -q -o DPkg::Lock::Timeout=120 "$pkg" >/dev/null 2>&1 || :
    eval "$test" >/dev/null 2>&1 && return 0
    echo "SKIPPED: $what is missing and apt-get install $pkg failed: its checks are not run"
    return 1
  fi
  echo "SKIPPED: $what is missing (Debian package $pkg) and we are not root: its checks are not run"
  return 1
}
