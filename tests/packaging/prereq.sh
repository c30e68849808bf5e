#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The prerequisite checks of ./play and ./test name every missing package at
# once, in one line to copy: on a PATH without the build tools, both cmake
# and g++ are named; with everything there, nothing is. The optional checkers
# missing are installed only by root outside a package build and without
# --no-install, named in one line before apt-get runs; otherwise they are
# named with the reason nothing was installed.
# Usage: prereq.sh
source "$(dirname "$0")/../e2e/lib.sh"
src=$(cd "$(dirname "$0")/../.." && pwd)
e2e_tempdir tmp
# A PATH with the shell's basics and none of the build's tools.
mkdir "$tmp/bin"
for tool in bash dirname cat mktemp tail rm; do ln -s "$(command -v "$tool")" "$tmp/bin/$tool"; done
PATH=$tmp/bin bash -c "source '$src/scripts/prereq.sh'; need_tests" >"$tmp/out" 2>"$tmp/err" && fail "need_tests passed without cmake and g++"
grep -qx 'Install them with: sudo apt install cmake g++ .*tmux' "$tmp/err" || fail "not every missing package named in one line: $(cat "$tmp/err")"
bash -c "source '$src/scripts/prereq.sh'; need_build" >"$tmp/out" 2>"$tmp/err" || fail "need_build fails on this machine: $(cat "$tmp/err")"

# The checkers: two missing, one here. apt-get and id are stubs; the stub
# apt-get writes to the same file as the script, after what it said first.
# APT_OFFLINE: every call fails; APT_STALE: installs fail until an update.
cat >"$tmp/bin/apt-get" <<'STUB'
#!/bin/bash
echo "apt-get $*" >>"$OUT"
[ -n "${APT_OFFLINE:-}" ] && exit 100
[ "$1" = update ] && : >"$OUT.fresh"
[ -n "${APT_STALE:-}" ] && [ "$1" = install ] && [ ! -e "$OUT.fresh" ] && exit 100
exit 0
STUB
printf '#!/bin/bash\necho "$FAKE_UID"\n' >"$tmp/bin/id"
chmod +x "$tmp/bin/apt-get" "$tmp/bin/id"
announce="Installing the Debian packages of the optional checks: pkg-a pkg-b (./test --no-install skips those checks instead)"
apt="apt-get install -y -q -o DPkg::Lock::Timeout=120 pkg-a pkg-b"
skipped() { echo "Not installed ($1): pkg-a pkg-b; the checks that need them skip, saying so"; }
# Each case: its name, the uid, the argument, the environment, what is said
# (lines joined by |).
while IFS='|' read -r name uid arg vars want; do
  want=${want//+/$'\n'}
  want=${want//ANNOUNCE/$announce}
  want=${want//APT/$apt}
  : >"$tmp/out"
  rm -f "$tmp/out.fresh"
  # shellcheck disable=SC2086
  env -i PATH="$tmp/bin" OUT="$tmp/out" FAKE_UID="$uid" $vars bash -c "source '$src/scripts/prereq.sh'
    zorps_checkers=(pkg-a:no-such-checker pkg-b:$tmp/no-such-file here:cat)
    offer_checkers $arg" >>"$tmp/out" 2>&1
  [ "$(cat "$tmp/out")" = "$want" ] || fail "$name: said
$(cat "$tmp/out")
not
$want"
done <<CASES
root installs, saying what first|0|yes||ANNOUNCE+APT
root with stale package lists|0|yes|APT_STALE=1|ANNOUNCE+APT+apt-get update -q+APT
root offline|0|yes|APT_OFFLINE=1|ANNOUNCE+APT+apt-get update -q+$(skipped "apt-get install failed")
root with --no-install|0|no||$(skipped --no-install)
not root|1000|yes||$(skipped "not root")
debian/rules|0|yes|ZORPS_PACKAGE_BUILD=1|$(skipped "in a package build")
dpkg-buildpackage|0|yes|DEB_RULES_REQUIRES_ROOT=no|$(skipped "in a package build")
debhelper|0|yes|DH_INTERNAL_OPTIONS=-a|$(skipped "in a package build")
build options|0|yes|DEB_BUILD_OPTIONS=nocheck|$(skipped "in a package build")
CASES
# Nothing missing: nothing said, nothing installed.
: >"$tmp/out"
env -i PATH="$tmp/bin" OUT="$tmp/out" FAKE_UID=0 bash -c "source '$src/scripts/prereq.sh'
  zorps_checkers=(here:cat also:$tmp/out)
  offer_checkers yes" >>"$tmp/out" 2>&1
[ -s "$tmp/out" ] && fail "with every checker here: $(cat "$tmp/out")"
bash "$src/test" --bogus >/dev/null 2>"$tmp/err" && fail "./test took an unknown option"
grep -qx 'Usage: ./test \[--no-install\]' "$tmp/err" || fail "./test --bogus: $(cat "$tmp/err")"
echo "prereq: ok"
