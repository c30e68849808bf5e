#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Regenerates data/words.txt, the bundled default word list, from Debian's
# wamerican-small list (SCOWL): five-letter lower-case words, no proper nouns,
# no apostrophes, and few plurals: a word ending in "s" is dropped when the
# list also holds it without the "s" or the "es". The non-words the source
# carries are dropped by the rules below, and the slurs and vulgar words named
# in data/excluded-words.txt are left out.
#   tools/make-wordlist.sh [DICT]       writes data/words.txt from DICT
#   tools/make-wordlist.sh --check      checks data/words.txt against the rules
#                                       and the exclusion list (no source needed)
set -euo pipefail
cd "$(dirname "$0")/.."

# The kinds of non-word the source carries, one awk function each, so that the
# build and the check apply the same rules. nonword(w) names the kind of w, or
# is empty for a word.
rules='
  # A Roman numeral: a word that reads as a canonical numeral (thousands, then
  # hundreds, tens and units, each in its one standard form: CLVII, XVIII,
  # XXXIX). CIVIC, CIVIL, LIVID, MIMIC and VIVID use the numeral letters but
  # no canonical numeral spells them, so they stay.
  function roman(w) {
    return w ~ /^m?m?m?(cm|cd|d?c?c?c?)(xc|xl|l?x?x?x?)(ix|iv|v?i?i?i?)$/
  }
  # Speech spelled as it sounds: a verb run into a following "to" or "me"
  # (gonna, wanna, gimme, lemme), "do not know" (dunno), and "kind of",
  # "sort of", "lot of", "out of" (kinda, sorta, lotta, outta). Only these
  # forms: henna, femme and pasta end the same way and are words.
  function spoken(w) {
    return w ~ /^(gon|wan)na$|^(gim|lem)me$|^dunno$|^(kind|sort|lott|outt)a$/
  }
  # An abbreviation or a clipped spelling: the shortened forms of "although"
  # and "chapter", and "multi", a prefix standing alone.
  function abbreviation(w) {
    return w ~ /^(altho|chapt|multi)$/
  }
  # A sound spelled out: an animal cry written as letters (miaow, the cat).
  function sound(w) {
    return w ~ /^miaow$/
  }
  # Letter names are not a kind of their own here: the only ones of five
  # letters the source holds are Greek (alpha, delta, gamma, omega, sigma,
  # theta), English nouns in their own right, and they stay.
  function nonword(w) {
    if (roman(w)) return "a Roman numeral"
    if (spoken(w)) return "speech spelled as it sounds"
    if (abbreviation(w)) return "an abbreviation"
    if (sound(w)) return "a sound spelled out"
    return ""
  }
  # The exclusion list: one word a line, "#" to the end of a line a comment.
  function readexcluded(file,   line) {
    while ((getline line <file) > 0) {
      sub(/#.*/, "", line); gsub(/[ \t]/, "", line)
      if (line != "") excluded[tolower(line)] = 1
    }
    close(file)
  }
'
excluded=data/excluded-words.txt
[ -r "$excluded" ] || { echo "Missing $excluded." >&2; exit 1; }

if [ "${1:-}" = --check ]; then
  # The rules themselves, on the words they must drop and the words they must
  # keep; then every word of the bundled list.
  LC_ALL=C awk -v exfile="$excluded" "$rules"'
    function expect(w, kind) {
      if (nonword(w) != kind) { print "make-wordlist: rule: " w " is \"" nonword(w) "\", expected \"" kind "\"" >"/dev/stderr"; bad = 1 }
    }
    BEGIN {
      readexcluded(exfile)
      n = split("clvii xviii xxxix xxiii xxxiv lxvii xcvii mmxiv cdxli mcmxc", r, " ")
      for (i = 1; i <= n; i++) expect(r[i], "a Roman numeral")
      n = split("civic civil livid mimic vivid dixie iiiii vvvii xxxxi mdcdx ilxvi", k, " ")
      for (i = 1; i <= n; i++) expect(k[i], "")
      n = split("gonna wanna gimme lemme dunno kinda sorta", s, " ")
      for (i = 1; i <= n; i++) expect(s[i], "speech spelled as it sounds")
      n = split("henna femme pasta drama viola", k, " ")
      for (i = 1; i <= n; i++) expect(k[i], "")
    }
    {
      if ($0 !~ /^[a-z][a-z][a-z][a-z][a-z]$/) { print "data/words.txt:" NR ": \"" $0 "\" is not five letters a-z" >"/dev/stderr"; bad = 1; next }
      kind = nonword($0)
      if (kind != "") { print "data/words.txt:" NR ": " $0 " is " kind >"/dev/stderr"; bad = 1 }
      if ($0 in excluded) { print "data/words.txt:" NR ": " $0 " is on the exclusion list" >"/dev/stderr"; bad = 1 }
      if ($0 <= last) { print "data/words.txt:" NR ": " $0 " is out of order or repeated" >"/dev/stderr"; bad = 1 }
      last = $0
    }
    END { exit bad }' data/words.txt
  echo "data/words.txt: $(wc -l <data/words.txt) words, none a non-word or excluded"
  exit 0
fi

dict=${1:-/usr/share/dict/american-english-small}
[ -r "$dict" ] || { echo "Missing $dict: install the Debian package wamerican-small (sudo apt install wamerican-small)." >&2; exit 1; }
LC_ALL=C awk -v exfile="$excluded" "$rules"'
  BEGIN { readexcluded(exfile) }
  { all[$0] = 1; if ($0 ~ /^[a-z][a-z][a-z][a-z][a-z]$/) five[++n] = $0 }
  END {
    for (i = 1; i <= n; i++) {
      w = five[i]
      if (w ~ /s$/ && ((substr(w, 1, 4) in all) || (w ~ /es$/ && (substr(w, 1, 3) in all)))) continue
      if (nonword(w) != "" || (w in excluded)) continue
      print w
    }
  }' "$dict" | LC_ALL=C sort -u >data/words.txt
cp /usr/share/doc/wamerican-small/copyright data/LICENSE-words.txt
echo "data/words.txt: $(wc -l <data/words.txt) words"
