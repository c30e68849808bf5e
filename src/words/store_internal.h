// What the word list file code needs of the store, inside the WORDS module only.
#pragma once

#include <vector>

#include "words/words.h"

namespace words::internal {

// The entries, position p at index p - 1.
std::vector<Word>& List();
// Makes the first n entries the sorted part, with nothing appended and
// kSpareRoom free positions after it; builds the prefix index.
void AdoptSortedPart(int n);
// After a sort: the sorted part is the first n entries, the tail is empty.
void SetSorted(int n, bool changed);

}  // namespace words::internal
