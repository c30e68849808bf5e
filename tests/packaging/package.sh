#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package as a distribution builds it: packaging/make-deb.sh makes
# the release tarball of the tree and runs dpkg-buildpackage on it with
# debian/ put in (3.0 (quilt)), twice, in two folders of different names with
# one SOURCE_DATE_EPOCH, once with the tests run and once with
# DEB_BUILD_OPTIONS=nocheck. The two tarballs and the two .deb files are byte
# for byte the same, and the tarball holds no debian/;
# the build is warning-free and takes the distribution's flags; lintian
# --pedantic finds no error or warning in the .changes; the files, fields and
# binaries are Debian's; dpkg installs it into a throwaway root (dpkg-deb -x
# unpacks it there when we are not root), where the autopkgtest of
# debian/tests plays, man zorps renders, and dpkg removes it again. Skips
# (status 77) when dpkg-buildpackage or debhelper is missing.
# Usage: package.sh BUILD_DIR
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/tools.sh"
src=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$src/debian/changelog" ] || { echo "package: no debian/ in this tree (a release tarball): skipped"; exit 77; }
# The build log and the checkers' reports are read for their English texts
# (a compiler's "warning:", lintian's tags), whatever the locale of the run.
export LC_ALL=C.UTF-8
unset LANGUAGE
for tool in dpkg-buildpackage:dpkg-dev dh:debhelper dpkg-deb:dpkg git:git; do
  command -v "${tool%%:*}" >/dev/null 2>&1 || { echo "package: ${tool%%:*} is not installed (Debian package ${tool#*:}): skipped"; exit 77; }
done
e2e_tempdir tmp
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
upstream=${version%-*}
arch=$(dpkg --print-architecture)
# The date of the changelog's latest entry, as dpkg-buildpackage would set it.
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)
jobs=$(($(nproc) > 4 ? $(nproc) / 2 : 2))
(DEB_BUILD_OPTIONS="parallel=$jobs" "$src/packaging/make-deb.sh" "$tmp/a" >"$tmp/a.out" 2>"$tmp/a.err"; echo $? >"$tmp/a.rc") &
(DEB_BUILD_OPTIONS="nocheck parallel=$jobs" "$src/packaging/make-deb.sh" "$tmp/second-folder" >"$tmp/b.out" 2>"$tmp/b.err"; echo $? >"$tmp/b.rc") &
wait
for b in a b; do
  [ "$(cat "$tmp/$b.rc")" = 0 ] || { cat "$tmp/$b.err" >&2; fail "make-deb.sh failed (build $b)"; }
done
changes=$(cat "$tmp/a.out")
[ "$changes" = "$tmp/a/zorps_${version}_$arch.changes" ] || fail "make-deb.sh made $changes"
deb=$tmp/a/zorps_${version}_${arch}.deb
other=$tmp/second-folder/zorps_${version}_${arch}.deb
[ -f "$deb" ] && [ -f "$other" ] || fail "no .deb: $(ls "$tmp/a" "$tmp/second-folder")"
for f in zorps_$version.dsc zorps_$upstream.orig.tar.gz zorps_$version.debian.tar.xz; do
  [ -f "$tmp/a/$f" ] || fail "no source package file $f: $(ls "$tmp/a")"
done
grep -qx 'Format: 3.0 (quilt)' "$tmp/a/zorps_$version.dsc" || fail "the source package is not 3.0 (quilt): $(cat "$tmp/a/zorps_$version.dsc")"
cmp -s "$tmp/a/zorps_$upstream.orig.tar.gz" "$tmp/second-folder/zorps_$upstream.orig.tar.gz" || fail "two tarballs of one tree differ"
tar -tzf "$tmp/a/zorps_$upstream.orig.tar.gz" >"$tmp/tarball"
grep -v "^zorps-$upstream/" "$tmp/tarball" && fail "the tarball has files outside zorps-$upstream/"
grep -q "^zorps-$upstream/debian/" "$tmp/tarball" && fail "the tarball holds debian/"
grep -qx "zorps-$upstream/NEWS.md" "$tmp/tarball" || fail "the tarball has no NEWS.md"
echo "package: $deb"

# The test suite ran in the first build (dh_auto_test), not in the second.
grep -q '100% tests passed' "$tmp/a/build.log" || fail "the tests did not run in dpkg-buildpackage"
grep -q '100% tests passed' "$tmp/second-folder/build.log" && fail "DEB_BUILD_OPTIONS=nocheck ran the tests"
# Reproducible: the same bytes from two folders, with and without the tests.
sha_a=$(sha256sum <"$deb")
sha_b=$(sha256sum <"$other")
echo "package: sha256 ${sha_a%% *} and ${sha_b%% *}"
[ "$sha_a" = "$sha_b" ] || fail "two builds of one tree give different packages (diffoscope $deb $other)"
# Warning-free, and the distribution's flags as given: dpkg-buildflags'
# hardening on every compile line, and not undone after it.
grep -n 'warning:' "$tmp/a/build.log" && fail "the package build warns"
grep -E '/c\+\+ .* -c ' "$tmp/a/build.log" >"$tmp/commands"
[ -s "$tmp/commands" ] || fail "no compile lines in the build log"
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Werror=format-security -ffile-prefix-map= '-O2'; do
  grep -vqF -- " $flag" "$tmp/commands" && fail "a source of the package is compiled without $flag: $(grep -vF -- " $flag" "$tmp/commands" | head -n1)"
done
grep -qF -- '-U_FORTIFY_SOURCE' "$tmp/commands" && fail "a compile line takes the fortify level back"
# The build path reaches no file of the package.
dpkg-deb -x "$deb" "$tmp/x"
grep -rlF "$tmp/a" "$tmp/x" && fail "the build folder's path is in the package"

# Every file in its place, and no other.
dpkg-deb -c "$deb" | tee "$tmp/contents"
awk '$1 ~ /^-/ { print $6 }' "$tmp/contents" | sort >"$tmp/files"
sort >"$tmp/expected" <<'FILES'
./usr/bin/zorps-words
./usr/games/zorps
./usr/libexec/zorps/zorps
./usr/share/applications/zorps.desktop
./usr/share/bash-completion/completions/zorps
./usr/share/bash-completion/completions/zorps-words
./usr/share/doc/zorps/README.md
./usr/share/doc/zorps/changelog.Debian.gz
./usr/share/doc/zorps/changelog.gz
./usr/share/doc/zorps/copyright
./usr/share/games/zorps/ZBOOK.ZOR
./usr/share/games/zorps/ZWORDS.ZOR
./usr/share/icons/hicolor/scalable/apps/zorps.svg
./usr/share/lintian/overrides/zorps
./usr/share/man/man1/zorps-words.1.gz
./usr/share/man/man6/zorps.6.gz
./usr/share/metainfo/io.github.zorps.metainfo.xml
FILES
# The pages of docs/ the README links, as they are in the tree.
(cd "$src" && find docs -maxdepth 1 \( -name '*.md' -o -name '*.svg' -o -name '*.png' \) | sed 's|^|./usr/share/doc/zorps/|') >>"$tmp/expected"
sort -o "$tmp/expected" "$tmp/expected"
diff -u "$tmp/expected" "$tmp/files" >"$tmp/diff" || fail "the package's files are not the expected ones: $(cat "$tmp/diff")"
awk '$1 ~ /^-/ && $1 !~ /^-rwxr-xr-x/ && $6 ~ /\/games\/zorps$|\/bin\/|\/libexec\// { bad = 1 } END { exit bad }' "$tmp/contents" || fail "a program is not mode 755"
awk '$1 ~ /^-/ && $1 !~ /^-rw-r--r--/ && $6 ~ /\/share\// { bad = 1 } END { exit bad }' "$tmp/contents" || fail "a file in /usr/share is not mode 644"
awk '$2 != "root/root" { bad = 1 } END { exit bad }' "$tmp/contents" || fail "a file is not owned by root"

# The fields.
dpkg-deb -f "$deb" Package Version Section Architecture Maintainer Homepage Depends | tee "$tmp/fields"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
# The game reads the terminal database through libtinfo and draws the screen itself.
for lib in libtinfo6 libc6 libstdc++6; do
  printf '%s\n' "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//' | grep -qxF "$lib" || fail "Depends lacks $lib: $depends"
done
case $depends in *libasan* | *libubsan* | *libgtest*) fail "the package depends on a test or sanitizer library: $depends" ;; esac
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package is not $version"

# One version everywhere; the changelogs are NEWS.md and debian/changelog.
[ "$("$tmp/x/usr/games/zorps" --version | head -n1)" = "zorps $upstream" ] || fail "zorps --version says $("$tmp/x/usr/games/zorps" --version), the package $version"
cmp -s <(gzip -dc "$tmp/x/usr/share/doc/zorps/changelog.gz") "$src/NEWS.md" || fail "changelog.gz is not NEWS.md"
cmp -s <(gzip -dc "$tmp/x/usr/share/doc/zorps/changelog.Debian.gz") "$src/debian/changelog" || fail "changelog.Debian.gz is not debian/changelog"
cmp -s "$tmp/x/usr/share/doc/zorps/copyright" "$src/debian/copyright" || fail "the copyright file is not debian/copyright"
cmp -s "$tmp/x/usr/share/doc/zorps/README.md" "$src/README.md" || fail "README.md is not the tree's"
for page in man6/zorps.6.gz man1/zorps-words.1.gz; do
  gzip -dc "$tmp/x/usr/share/man/$page" | grep -q "^\.TH .* \"zorps $upstream\"" || fail "$page is not for zorps $version"
done
grep -qF "<release version=\"$upstream\" " "$tmp/x/usr/share/metainfo/io.github.zorps.metainfo.xml" || fail "the metainfo's release is not $version"

# The version is written in CMakeLists.txt, NEWS.md and debian/changelog: a
# tree where they differ is refused, saying what to add; a tree without
# debian/ (the tarball as it is) needs none.
mkdir -p "$tmp/v/src"
tar -C "$tmp/v/src" --strip-components=1 -xzf "$tmp/a/zorps_$upstream.orig.tar.gz"
cp -R "$src/debian" "$tmp/v/src/debian"
sed -i 's/^project(zorps VERSION [0-9.]*/project(zorps VERSION 7.8.9/' "$tmp/v/src/CMakeLists.txt"
# NEWS.md, then debian/changelog | what the build says
while IFS='|' read -r news changelog want; do
  sed -i "0,/^## [^ ]* /s//## $news /" "$tmp/v/src/NEWS.md"
  case $changelog in
    none) rm -rf "$tmp/v/src/debian" ;;
    *) sed -i "1s/^zorps ([^)]*)/zorps ($changelog)/" "$tmp/v/src/debian/changelog" ;;
  esac
  rm -rf "$tmp/v/build"
  cmake -S "$tmp/v/src" -B "$tmp/v/build" -DZORPS_TESTS=OFF >"$tmp/v/log" 2>&1
  rc=$?
  if [ -z "$want" ]; then
    [ $rc = 0 ] || fail "NEWS $news, changelog $changelog: refused: $(cat "$tmp/v/log")"
  else
    [ $rc != 0 ] && grep -qF "$want" "$tmp/v/log" || fail "NEWS $news, changelog $changelog: $(cat "$tmp/v/log")"
  fi
done <<CASES
$upstream|$version|NEWS.md's latest entry is for $upstream, the project is 7.8.9
7.8.9|$version|debian/changelog's latest entry is for $upstream, the project is 7.8.9
7.8.9|7.8.9-1|
7.8.9|none|
CASES
grep -q '<release version="7.8.9" date="[0-9-]*"/>' "$tmp/v/build/io.github.zorps.metainfo.xml" ||
  fail "the metainfo's release is not NEWS.md's: $(grep release "$tmp/v/build/io.github.zorps.metainfo.xml")"

# The binaries: hardened, stripped of .comment.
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

# lintian, pedantic, on the source and binary packages: no error, no warning,
# and the package's override still needed (one unused is told as info).
if have_tool lintian lintian; then
  lintian --pedantic --fail-on error,warning --display-info "$changes" >"$tmp/lintian" 2>&1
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
# Without a terminal it makes nothing; in one (the autopkgtest, against this
# root) it seeds the data folder and plays.
XDG_DATA_HOME=$tmp/data "$zorps" </dev/null >/dev/null 2>&1 && fail "/usr/games/zorps played without a terminal"
[ -e "$tmp/data" ] && fail "/usr/games/zorps made a data folder without a terminal"
ZORPS_ROOT=$root bash "$src/debian/tests/smoke" || fail "debian/tests/smoke failed"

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
grep -qF "<release version=\"$upstream\" " "$metainfo" || fail "the metainfo's release is not $version"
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
