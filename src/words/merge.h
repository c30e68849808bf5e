// SPDX-License-Identifier: MIT
// The one merge of word lists inside the WORDS module: a save's merge of this
// run's changes into the list another program saved, and the bringing up to
// date with a new bundled list, both go through it.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "words/words.h"

namespace words::internal {

// How many copies of each word to take out.
using Removals = std::map<Word, int, WordOrder>;

// `list` without up to `removed[w]` copies of each word w, with every word
// of `added` that none of its copies is left of, sorted (copies of a word
// keep their order). A list may hold a word more than once: each copy is an
// entry of its own, taken out only by a removal of its own, and a word is
// added once, only where no copy of it stays.
std::vector<Word> MergeWords(std::span<const Word> list, const Removals& removed,
                             const std::set<Word, WordOrder>& added);

// How many entries of the sorted `list` a save keeps: those past "ZZZZZ"
// (the deleted entries, which sort after every word) are dropped.
std::size_t KeptBySave(std::span<const Word> list);

}  // namespace words::internal
