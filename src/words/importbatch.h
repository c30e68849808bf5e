// SPDX-License-Identifier: MIT
// What an import of a whole file at once needs of the store, inside the WORDS module only.
#pragma once

#include <cstddef>
#include <span>

#include "words/words.h"

namespace words::internal {

// Sorts the `n` words at `from` by a radix sort, with `to` as its second
// buffer; the result is in `to`, and `from` holds the same words in another order.
void RadixSort(Word* from, Word* to, std::size_t n);

// The sorted part of the list, positions 1 to WordCount().
std::span<const Word> SortedPart();
// Room for `most` entries right after the sorted part, its first entry.
Word* RoomAfterSorted(std::size_t most);
// Puts the `count` entries there, sorted and none of them in the list, into
// the sorted part, which takes them in order: the list then reads as the
// save's sort of an import of them would leave it; the capacity is then
// `capacity` (what it was before RoomAfterSorted) or the new count. Only with
// an empty tail and nothing deleted.
void FoldInSorted(std::size_t count, std::size_t capacity);

}  // namespace words::internal
