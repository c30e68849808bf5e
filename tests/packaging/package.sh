#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package as packaging/make-deb.sh makes it (a hardened Release
# build in BUILD_DIR/deb): its files, fields, changelog and binaries; lintian
# finds no error or warning; the desktop entry and the metainfo validate;
# dpkg installs it into a throwaway root (dpkg-deb -x unpacks it there when we
# are not root), where /usr/games/zorps plays and man zorps renders, and
# removes it again. Skips (status 77) when cpack or dpkg-deb is missing.
# Usage: package.sh BUILD_DIR
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/tools.sh"
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
for tool in cpack dpkg-deb; do
  command -v "$tool" >/dev/null 2>&1 || { echo "package: $tool is not installed (Debian package ${tool/cpack/cmake}): skipped"; exit 77; }
done
e2e_tempdir tmp
# A build folder used again, one a sanitizer build had before: make-deb.sh
# turns the sanitizers off (the hardening checks below and Depends show it).
source "$src/scripts/prereq.sh"
# shellcheck disable=SC2046
cmake -S "$src" -B "$build/deb" $(generator) -DZORPS_TESTS=OFF -DZORPS_SANITIZE=ON >"$tmp/seed.log" 2>&1 || { cat "$tmp/seed.log" >&2; fail "cmake -DZORPS_SANITIZE=ON failed"; }
# The output folder given relative to where make-deb.sh is started.
deb=$(cd "$tmp" && "$src/packaging/make-deb.sh" "$build/deb" debs 2>"$tmp/make.log") || { cat "$tmp/make.log" >&2; fail "make-deb.sh failed"; }
echo "package: $deb"
case $deb in "$tmp/debs/zorps_"*.deb) ;; *) fail "make-deb.sh made $deb, not $tmp/debs/zorps_*.deb" ;; esac

# Every file in its place, and no other.
dpkg-deb -c "$deb" | tee "$tmp/contents"
awk '$1 ~ /^-/ { print $6 }' "$tmp/contents" | sort >"$tmp/files"
sort >"$tmp/expected" <<'FILES'
./usr/bin/zorps-words
./usr/games/zorps
./usr/libexec/zorps/zorps
./usr/share/applications/zorps.desktop
./usr/share/bash-completion/completions/zorps-words
./usr/share/doc/zorps/LICENSE-words.txt.gz
./usr/share/doc/zorps/README.md.gz
./usr/share/doc/zorps/changelog.gz
./usr/share/doc/zorps/copyright
./usr/share/games/zorps/ZWORDS.ZOR
./usr/share/icons/hicolor/scalable/apps/zorps.svg
./usr/share/lintian/overrides/zorps
./usr/share/man/man1/zorps-words.1.gz
./usr/share/man/man6/zorps.6.gz
./usr/share/metainfo/io.github.zorps.metainfo.xml
FILES
diff -u "$tmp/expected" "$tmp/files" >"$tmp/diff" || fail "the package's files are not the expected ones: $(cat "$tmp/diff")"
awk '$1 ~ /^-/ && $1 !~ /^-rwxr-xr-x/ && $6 ~ /\/games\/zorps$|\/bin\/|\/libexec\// { bad = 1 } END { exit bad }' "$tmp/contents" || fail "a program is not mode 755"
awk '$1 ~ /^-/ && $1 !~ /^-rw-r--r--/ && $6 ~ /\/share\// { bad = 1 } END { exit bad }' "$tmp/contents" || fail "a file in /usr/share is not mode 644"

# The fields.
dpkg-deb -f "$deb" Package Version Section Architecture Maintainer Homepage Depends | tee "$tmp/fields"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
# The game reads the terminal database through libtinfo and draws the screen itself.
for lib in libtinfo6 libc6 libstdc++6; do
  printf '%s\n' "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//' | grep -qxF "$lib" || fail "Depends lacks $lib: $depends"
done
case $depends in *libasan* | *libubsan*) fail "the package is a sanitizer build: Depends $depends" ;; esac
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[ "$maintainer" = "$(sed -n 's/^ZORPS_MAINTAINER:STRING=//p' "$build/deb/CMakeCache.txt")" ] || fail "Maintainer $maintainer is not ZORPS_MAINTAINER"
# "Name <address>" with a mail host that has a domain (not localhost).
mail_form() { printf '%s\n' "$1" | grep -qE '^[^<>@]+ <[^<>@ ]+@([a-z0-9-]+\.)+[a-z]+>$'; }
mail_form "$maintainer" || fail "Maintainer is not \"Name <address>\" with a mail host: $maintainer"
# A packager's own Maintainer reaches the package.
cmake -S "$src" -B "$tmp/other" -DZORPS_TESTS=OFF '-DZORPS_MAINTAINER=Jo Doe <jo@example.org>' >/dev/null 2>&1 || fail "cmake with ZORPS_MAINTAINER failed"
grep -qF 'set(CPACK_PACKAGE_CONTACT "Jo Doe <jo@example.org>")' "$tmp/other/CPackConfig.cmake" || fail "ZORPS_MAINTAINER does not reach the package"
# The dependencies are ones this machine's dpkg can meet.
printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//' | while read -r pkg op want; do
  have=$(dpkg-query -W -f '${Version}\n' "$pkg" 2>/dev/null | head -n1)
  [ -n "$have" ] || fail "Depends names $pkg, which this machine lacks"
  [ -z "$op" ] || dpkg --compare-versions "$have" "${op#(}" "${want%)}" || fail "Depends asks $pkg $op $want; this machine has $have"
done || exit 1
# cpack in a build of the plain layout (this one) refuses, saying why.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/plain" >"$tmp/plain.log" 2>&1 && fail "cpack made a package of the plain layout"
grep -q 'packaging/make-deb.sh' "$tmp/plain.log" || fail "cpack of the plain layout: $(cat "$tmp/plain.log")"
[ -z "$(find "$tmp/plain" -name '*.deb' 2>/dev/null)" ] || fail "cpack of the plain layout left a package"

# The unpacked tree: one version everywhere, and Debian's changelog.
dpkg-deb -x "$deb" "$tmp/x"
version=$(dpkg-deb -f "$deb" Version)
[ "$("$tmp/x/usr/games/zorps" --version)" = "zorps $version" ] || fail "zorps --version says $("$tmp/x/usr/games/zorps" --version), the package $version"
gzip -t "$tmp/x/usr/share/doc/zorps/changelog.gz" || fail "changelog.gz is not gzip"
cmp -s <(gzip -dc "$tmp/x/usr/share/doc/zorps/changelog.gz") "$src/packaging/changelog" || fail "changelog.gz is not packaging/changelog"
cmp -s <(gzip -dc "$tmp/x/usr/share/doc/zorps/README.md.gz") "$src/README.md" || fail "README.md.gz is not README.md"
if command -v dpkg-parsechangelog >/dev/null 2>&1; then
  [ "$(dpkg-parsechangelog -l "$src/packaging/changelog" -S Version)" = "$version" ] || fail "the changelog's latest entry is not for $version"
fi
for page in man6/zorps.6.gz man1/zorps-words.1.gz; do
  gzip -dc "$tmp/x/usr/share/man/$page" | grep -q "^\.TH .* \"zorps $version\"" || fail "$page is not for zorps $version"
done

# The version is written once, in CMakeLists.txt: a source tree with another
# one wants a changelog entry for it, and then the launcher, the manual pages
# and the metainfo all say it.
mkdir -p "$tmp/v/src"
tar -C "$src" --exclude='./build*' --exclude=./.git --exclude=./play-data -cf - . | tar -C "$tmp/v/src" -xf -
sed -i 's/^project(zorps VERSION [0-9.]*/project(zorps VERSION 7.8.9/' "$tmp/v/src/CMakeLists.txt"
cmake -S "$tmp/v/src" -B "$tmp/v/build" -DZORPS_TESTS=OFF >"$tmp/v/log" 2>&1 && fail "a version without a changelog entry was accepted"
grep -q "changelog's latest entry is for $version, the project is 7.8.9" "$tmp/v/log" || fail "a version without a changelog entry: $(cat "$tmp/v/log")"
{
  printf 'zorps (7.8.9) unstable; urgency=medium\n\n  * A later version.\n\n'
  printf ' -- %s  Tue, 2 Mar 2027 10:00:00 +0000\n\n' "$maintainer"
  cat "$src/packaging/changelog"
} >"$tmp/v/src/packaging/changelog"
cmake -S "$tmp/v/src" -B "$tmp/v/build" -DZORPS_TESTS=OFF >"$tmp/v/log" 2>&1 || fail "cmake of 7.8.9: $(cat "$tmp/v/log")"
grep -qx "version='7.8.9'" "$tmp/v/build/launcher/zorps" || fail "the launcher is not for 7.8.9"
grep -q '^\.TH ZORPS 6 .* "zorps 7.8.9"' "$tmp/v/build/man/zorps.6" || fail "zorps.6 is not for 7.8.9: $(grep '^\.TH' "$tmp/v/build/man/zorps.6")"
grep -q '^\.TH ZORPS\\-WORDS 1 .* "zorps 7.8.9"' "$tmp/v/build/man/zorps-words.1" || fail "zorps-words.1 is not for 7.8.9"
grep -qF '<release version="7.8.9" date="2027-03-02"/>' "$tmp/v/build/io.github.zorps.metainfo.xml" || fail "the metainfo's release: $(grep '<release' "$tmp/v/build/io.github.zorps.metainfo.xml")"
grep -qF 'set(CPACK_PACKAGE_VERSION "7.8.9")' "$tmp/v/build/CPackConfig.cmake" || fail "the package is not 7.8.9"
# A fresh build (that one) has the default Maintainer, of the same form.
default=$(sed -n 's/^ZORPS_MAINTAINER:STRING=//p' "$tmp/v/build/CMakeCache.txt")
mail_form "$default" || fail "the default Maintainer is not \"Name <address>\" with a mail host: $default"

# The binaries: hardened as dpkg-buildflags asks, stripped of .comment.
grep -oE '"command": "([^"\\]|\\.)*"' "$build/deb/compile_commands.json" >"$tmp/commands"
[ -s "$tmp/commands" ] || fail "no compile commands in $build/deb"
# Optimisation too: fortify does nothing without it. Position-independent
# code for the library (-fPIC), executables for the programs (-fPIE).
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection '-fPI[CE]' '-O[23s]'; do
  grep -vqE -- " $flag " "$tmp/commands" && fail "a source of the package is compiled without $flag: $(grep -vE -- " $flag " "$tmp/commands" | head -n1)"
done
if command -v readelf >/dev/null 2>&1; then
  for elf in usr/bin/zorps-words usr/libexec/zorps/zorps; do
    readelf -SW "$tmp/x/$elf" | grep -qF ' .comment ' && fail "$elf keeps its .comment section"
    readelf -dW "$tmp/x/$elf" | grep -q 'FLAGS_1.*NOW.*PIE\|FLAGS_1.*PIE.*NOW' || fail "$elf is not a PIE bound now: $(readelf -dW "$tmp/x/$elf" | grep FLAGS)"
    readelf -lW "$tmp/x/$elf" | grep -q GNU_RELRO || fail "$elf has no read-only relocations (relro)"
    readelf --dyn-syms -W "$tmp/x/$elf" | grep -q __stack_chk_fail || fail "$elf has no stack protector"
  done
  readelf --dyn-syms -W "$tmp/x/usr/libexec/zorps/zorps" | grep -qE ' __[a-z]+_chk' || fail "the game calls no fortified function"
else
  echo "SKIPPED: readelf is missing (Debian package binutils): the binaries are not inspected"
fi

# lintian: no error, no warning, and the package's override still needed
# (one that no longer matches is a warning; one unused is told as info).
if have_tool lintian lintian; then
  lintian --fail-on error,warning --display-info "$deb" >"$tmp/lintian" 2>&1
  rc=$?
  grep -v 'running with root privileges' "$tmp/lintian"
  [ $rc = 0 ] || fail "lintian found errors or warnings (exit status $rc)"
  grep -q 'unused-override' "$tmp/lintian" && fail "the lintian override is no longer needed"
fi

# Into a throwaway root (its dpkg knows no other package, so the
# dependencies were checked above): dpkg -i as root, dpkg-deb -x otherwise.
root=$tmp/root
if [ "$(id -u)" = 0 ]; then
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
  dpkg --root="$root" --force-depends -i "$deb" >"$tmp/dpkg" 2>&1 || { cat "$tmp/dpkg" >&2; fail "dpkg -i failed"; }
  dpkg --root="$root" -s zorps | grep -qx 'Status: install ok installed' || fail "dpkg does not call zorps installed: $(dpkg --root="$root" -s zorps)"
else
  echo "package: not root, so dpkg-deb -x instead of dpkg -i"
  dpkg-deb -x "$deb" "$root"
fi
zorps=$root/usr/games/zorps
XDG_DATA_HOME=$tmp/data "$zorps" </dev/null >/dev/null 2>&1
cmp -s "$tmp/data/zorps/ZWORDS.ZOR" "$root/usr/share/games/zorps/ZWORDS.ZOR" || fail "/usr/games/zorps did not seed its data folder"
"$root/usr/bin/zorps-words" --file "$root/usr/share/games/zorps/ZWORDS.ZOR" check >/dev/null || fail "the bundled list does not check"
cat >"$tmp/run" <<RUN
#!/bin/sh
export XDG_DATA_HOME='$tmp/xdg'
exec '$zorps'
RUN
chmod +x "$tmp/run"
export E2E_REPORT=1
e2e_start "$tmp/run" "$tmp"
e2e_wait_for "Press number of your choice" || fail "no menu from /usr/games/zorps"
e2e_keys 1
e2e_wait_for "Your Guess" || fail "no play screen from /usr/games/zorps"
e2e_give_up_and_quit

# man finds both pages by name, in their sections.
if command -v man >/dev/null 2>&1; then
  [ "$(MANPATH=$root/usr/share/man man -w zorps)" = "$root/usr/share/man/man6/zorps.6.gz" ] || fail "man -w zorps: $(MANPATH=$root/usr/share/man man -w zorps 2>&1)"
  [ "$(MANPATH=$root/usr/share/man man -w zorps-words)" = "$root/usr/share/man/man1/zorps-words.1.gz" ] || fail "man -w zorps-words: $(MANPATH=$root/usr/share/man man -w zorps-words 2>&1)"
  MANPATH=$root/usr/share/man LC_ALL=C.UTF-8 MANWIDTH=80 man zorps >"$tmp/page" 2>"$tmp/warn" || fail "man zorps failed: $(cat "$tmp/warn")"
  grep -q SYNOPSIS "$tmp/page" || fail "man zorps shows no synopsis"
  grep -qF /usr/share/games/zorps/ZWORDS.ZOR "$tmp/page" || fail "man zorps does not name the bundled list's place"
else
  echo "SKIPPED: man is missing (Debian package man-db): man zorps is not tried"
fi

# The desktop entry and the software centres' metainfo.
desktop=$root/usr/share/applications/zorps.desktop
metainfo=$root/usr/share/metainfo/io.github.zorps.metainfo.xml
for line in Terminal=true 'Categories=Game;LogicGame;' Exec=zorps Icon=zorps; do
  grep -qxF "$line" "$desktop" || fail "zorps.desktop lacks $line"
done
[ -s "$root/usr/share/icons/hicolor/scalable/apps/zorps.svg" ] || fail "no icon for Icon=zorps"
if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout "$root/usr/share/icons/hicolor/scalable/apps/zorps.svg" || fail "zorps.svg is not well-formed"
fi
grep -qF "<release version=\"$version\" " "$metainfo" || fail "the metainfo's release is not $version"
grep -qF '<screenshot type="default">' "$metainfo" || fail "the metainfo has no screenshot"
if have_tool desktop-file-validate desktop-file-utils; then
  desktop-file-validate "$desktop" >"$tmp/out" 2>&1 || fail "desktop-file-validate: $(cat "$tmp/out")"
  [ -s "$tmp/out" ] && fail "desktop-file-validate: $(cat "$tmp/out")"
fi
if have_tool appstreamcli appstream; then
  appstreamcli validate --no-net --pedantic "$metainfo" >"$tmp/out" 2>&1 || fail "appstreamcli validate: $(cat "$tmp/out")"
  grep -E '^ *[EWI]: ' "$tmp/out" && fail "appstreamcli validate: $(cat "$tmp/out")"
  # The tree as a software centre reads it: the metainfo finds its desktop entry.
  appstreamcli validate-tree --no-net "$root" >"$tmp/out" 2>&1 || fail "appstreamcli validate-tree: $(cat "$tmp/out")"
fi

if [ "$(id -u)" = 0 ]; then
  dpkg --root="$root" -r zorps >"$tmp/dpkg" 2>&1 || { cat "$tmp/dpkg" >&2; fail "dpkg -r failed"; }
  left=$(find "$root/usr" ! -type d 2>/dev/null)
  [ -z "$left" ] || fail "dpkg -r left files behind: $left"
fi
echo "package: ok"
