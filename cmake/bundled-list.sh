#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# data/ZWORDS.ZOR, the bundled word list the build installs, is the import of
# data/words.txt by zorps-words into an empty list. It is kept in the tree so
# that the build runs none of the programs it makes (a cross build could not).
#   cmake/bundled-list.sh ZORPS_WORDS           writes data/ZWORDS.ZOR again
#   cmake/bundled-list.sh ZORPS_WORDS --check   fails when it is out of date
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] && [ "${2:---check}" = --check ] ||
  { echo "Usage: cmake/bundled-list.sh ZORPS_WORDS [--check]" >&2; exit 2; }
tool=$1
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$tool" --file "$scratch/ZWORDS.ZOR" import "$root/data/words.txt" >/dev/null
if [ "${2:-}" = --check ]; then
  cmp -s "$scratch/ZWORDS.ZOR" "$root/data/ZWORDS.ZOR" || {
    echo "data/ZWORDS.ZOR is not the list data/words.txt makes: run cmake/bundled-list.sh BUILD/zorps-words and commit it" >&2
    exit 1
  }
  echo "bundled list: data/ZWORDS.ZOR holds the $(wc -l <"$root/data/words.txt") words of data/words.txt"
else
  mv -f "$scratch/ZWORDS.ZOR" "$root/data/ZWORDS.ZOR"
fi
