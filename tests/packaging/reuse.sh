#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The licence of every file, as REUSE has it: each file of the tree names its
# licence in an SPDX-License-Identifier line, or a path of REUSE.toml names
# it; every path there names a file that exists; every licence named has its
# text in LICENSES/. debian/copyright, when the tree has debian/, gives the
# same word list files under SCOWL, and its licence texts are those of
# LICENSES/, word for word.
# Usage: reuse.sh [SOURCE_DIR]   (the tree this script is in unless given;
# skips, status 77, outside a git checkout)
source "$(dirname "$0")/../e2e/lib.sh"
src=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
cd "$src" || exit 1
e2e_tempdir tmp
# The files of the tree are those git knows (tracked, or new and not
# ignored); outside a checkout (a tarball being built) they cannot be told
# from what the build made.
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "reuse: not a git checkout: skipped"; exit 77; }
git ls-files --cached --others --exclude-standard | while IFS= read -r f; do [ -e "$f" ] && printf '%s\n' "$f"; done |
  sort >"$tmp/files"
[ -s "$tmp/files" ] || fail "no files found in $src"

# REUSE.toml's annotations, one line each: LICENCE<tab>PATH ("-" for a path
# that is given a copyright only). The file is written one key a line.
awk '
  /^\[\[annotations\]\]/ { flush(); n = 0; licence = "-" }
  /^path = / { line = $0; sub(/^path = \[?/, "", line); sub(/\]$/, "", line)
               n = split(line, parts, /", *"/)
               for (i = 1; i <= n; i++) { gsub(/"/, "", parts[i]); paths[i] = parts[i] } }
  /^SPDX-License-Identifier = / { licence = $3; gsub(/"/, "", licence) }
  function flush(  i) { for (i = 1; i <= n; i++) print licence "\t" paths[i] }
  END { flush() }
' REUSE.toml >"$tmp/annotations"
[ -s "$tmp/annotations" ] || fail "REUSE.toml has no annotations"
# A REUSE glob as an extended regular expression: ** crosses folders, * not.
glob_regex() {
  printf '^%s$' "$1" | sed -e 's/[.+?(){}|]/\\&/g' -e 's/\*\*/\x01/g' -e 's/\*/[^\/]*/g' -e 's/\x01/.*/g'
}
: >"$tmp/covered"
while IFS=$'\t' read -r licence path; do
  regex=$(glob_regex "$path")
  grep -E "$regex" "$tmp/files" >"$tmp/matched" || fail "REUSE.toml names $path, which matches no file"
  [ "$licence" = - ] || sed "s|^|$licence\t|" "$tmp/matched" >>"$tmp/covered"
done <"$tmp/annotations"

# Every file has a licence: in its header, or from REUSE.toml (the texts of
# LICENSES/ are the licences themselves).
while IFS= read -r f; do
  case $f in LICENSES/*) continue ;; esac
  header=$(head -c 2000 "$f" | grep -aoE 'SPDX-License-Identifier: [A-Za-z0-9.+-]+' | head -n1)
  if [ -n "$header" ]; then
    printf '%s\t%s\n' "${header#*: }" "$f" >>"$tmp/covered"
  else
    grep -qP "\t\Q$f\E$" "$tmp/covered" || echo "$f"
  fi
done <"$tmp/files" >"$tmp/bare"
[ -s "$tmp/bare" ] && fail "files without a licence (an SPDX-License-Identifier line, or a path in REUSE.toml): $(tr '\n' ' ' <"$tmp/bare")"
cut -f1 "$tmp/covered" | sort -u | while IFS= read -r licence; do
  [ -f "LICENSES/$licence.txt" ] || echo "$licence"
done >"$tmp/missing"
[ -s "$tmp/missing" ] && fail "licences without their text in LICENSES/: $(tr '\n' ' ' <"$tmp/missing")"
for text in LICENSES/*.txt; do
  cut -f1 "$tmp/covered" | grep -qxF "$(basename "$text" .txt)" || fail "$text is the licence of no file"
done

if [ -f debian/copyright ]; then
  # The word list's files, under SCOWL in both (LICENSES/ aside).
  awk -F'\t' '$1 == "LicenseRef-SCOWL" { print $2 }' "$tmp/covered" | sort -u >"$tmp/scowl-reuse"
  awk '/^Files:/ { files = $0; sub(/^Files: */, "", files) } /^License: SCOWL$/ && files != "" { print files }
       /^$/ { files = "" }' debian/copyright | tr ' ' '\n' | grep -v '^LICENSES/' | grep . | sort -u >"$tmp/scowl-debian"
  diff -u "$tmp/scowl-reuse" "$tmp/scowl-debian" >"$tmp/diff" || fail "the SCOWL files of REUSE.toml and debian/copyright differ: $(cat "$tmp/diff")"
  # A stand-alone License paragraph's text, as the plain text it holds.
  licence_text() {
    awk -v name="$1" '/^License: / { inside = ($0 == "License: " name) && !files; next }
                      /^Files:/ { files = 1 } /^$/ { inside = 0; files = 0 }
                      inside { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' debian/copyright
  }
  for pair in Expat:MIT SCOWL:LicenseRef-SCOWL; do
    licence_text "${pair%%:*}" >"$tmp/debian-text"
    [ -s "$tmp/debian-text" ] || fail "debian/copyright has no License: ${pair%%:*} paragraph"
    # MIT's text in LICENSES/ starts with its title and a copyright line to fill in.
    sed '/^MIT License$/,/^Copyright (c) <year>/d' "LICENSES/${pair#*:}.txt" | sed '/./,$!d' >"$tmp/text"
    diff -u "$tmp/text" "$tmp/debian-text" >"$tmp/diff" || fail "debian/copyright's ${pair%%:*} is not LICENSES/${pair#*:}.txt: $(head -n 20 "$tmp/diff")"
  done
  grep -qiE 'debianized|downloaded from' debian/copyright && fail "debian/copyright holds another package's notes"
fi
echo "reuse: ok ($(wc -l <"$tmp/files") files)"
