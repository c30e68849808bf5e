#!/usr/bin/env bash
# Regenerates data/words.txt, the bundled default word list, from Debian's
# wamerican-small list (SCOWL): five-letter lower-case words, no proper nouns,
# no apostrophes, and few plurals: a word ending in "s" is dropped when the
# list also holds it without the "s" or the "es".
set -euo pipefail
cd "$(dirname "$0")/.."
dict=${1:-/usr/share/dict/american-english-small}
[ -r "$dict" ] || { echo "Missing $dict: install the Debian package wamerican-small (sudo apt install wamerican-small)." >&2; exit 1; }
LC_ALL=C awk '
  { all[$0] = 1; if ($0 ~ /^[a-z][a-z][a-z][a-z][a-z]$/) five[++n] = $0 }
  END {
    for (i = 1; i <= n; i++) {
      w = five[i]
      if (w ~ /s$/ && ((substr(w, 1, 4) in all) || (w ~ /es$/ && (substr(w, 1, 3) in all)))) continue
      print w
    }
  }' "$dict" | LC_ALL=C sort -u >data/words.txt
cp /usr/share/doc/wamerican-small/copyright data/LICENSE-words.txt
echo "data/words.txt: $(wc -l <data/words.txt) words"
