#!/usr/bin/env bash
# The Debian package: cpack -G DEB from the build folder into a temporary
# folder; lists its contents and checks them, its fields and that the
# unpacked tree starts. Skips (status 77) when cpack or dpkg-deb is missing.
# Usage: package.sh BUILD_DIR
set -u
build=$1
for tool in cpack dpkg-deb; do
  command -v "$tool" >/dev/null 2>&1 || { echo "package: $tool is not installed (Debian package ${tool/cpack/cmake}): skipped"; exit 77; }
done
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
deb=$(find "$tmp" -maxdepth 1 -name 'zorps_*.deb')
[ -f "$deb" ] || fail "no zorps_*.deb in $(ls "$tmp")"
echo "package: $(basename "$deb")"
dpkg-deb -c "$deb" | tee "$tmp/contents"
for f in ./usr/bin/zorps ./usr/bin/zorps-words ./usr/libexec/zorps/zorps ./usr/share/zorps/ZWORDS.ZOR \
  ./usr/share/man/man6/zorps.6.gz ./usr/share/man/man1/zorps-words.1.gz \
  ./usr/share/doc/zorps/README.md ./usr/share/doc/zorps/LICENSE-words.txt ./usr/share/doc/zorps/copyright; do
  awk '{ print $6 }' "$tmp/contents" | grep -qx -- "$f" || fail "the package lacks $f"
done
awk '$1 ~ /^-/ && $1 !~ /^-rwxr-xr-x/ && $6 ~ /\/bin\/|\/libexec\// { bad = 1 } END { exit bad }' "$tmp/contents" || fail "a program is not mode 755"

dpkg-deb -f "$deb" Package Version Section Architecture Depends | tee "$tmp/fields"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libncursesw6 libtinfo6 libc6 libstdc++6; do
  printf '%s\n' "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//' | grep -qxF "$lib" || fail "Depends lacks $lib: $depends"
done

# The unpacked tree works where it lies.
dpkg-deb -x "$deb" "$tmp/root"
[ "$("$tmp/root/usr/bin/zorps" --version)" = "$(dpkg-deb -f "$deb" Version | sed 's/^/zorps /; s/-[^-]*$//')" ] ||
  fail "the unpacked zorps --version says $("$tmp/root/usr/bin/zorps" --version), the package $(dpkg-deb -f "$deb" Version)"
XDG_DATA_HOME=$tmp/data "$tmp/root/usr/bin/zorps" </dev/null >/dev/null 2>&1
cmp -s "$tmp/data/zorps/ZWORDS.ZOR" "$tmp/root/usr/share/zorps/ZWORDS.ZOR" || fail "the unpacked zorps did not seed its data folder"
echo "package: ok"
