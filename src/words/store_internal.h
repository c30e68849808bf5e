// SPDX-License-Identifier: MIT
// What the word list file code needs of the store, inside the WORDS module only.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "words/words.h"

namespace words::internal {

// Makes `sorted` the whole list, as a load does: the sorted part, nothing
// appended, nothing pending, kSpareRoom free positions after it (the capacity
// until the program ends); builds the prefix index.
void AdoptLoadedList(std::vector<Word> sorted);
// Empties the store after a failed load.
void Clear();
// Empties the store and hands over its storage, for a load to decode into
// (so that loading again reuses the memory of the last load).
std::vector<Word> ReleaseStorage();

// Sorts the list (the sorted part, the tail and any deleted entries) and drops
// the deleted entries, which sort after every word. The sorted part is then
// the result and the tail is empty; the list stays marked changed until
// MarkSaved. Calls dot() once for every hundred entries sorted.
std::span<const Word> SortAndDropDeleted(const std::function<void()>& dot);

// What this run changed since its last save: the words it added and the words
// it deleted, with how many copies of each (a word added again takes back one
// deletion; one deleted after it was added is no longer added).
const std::set<Word, WordOrder>& AddedWords();
const std::map<Word, int, WordOrder>& DeletedWords();

// After a save that met a list another program had changed: `merged`, sorted,
// becomes the sorted part. The room left for words (the capacity less the
// sorted part) stays what this run's own save would have left.
void AdoptMergedList(std::vector<Word> merged);
// After a save that worked: nothing is pending any more.
void MarkSaved();

// Called when the store is filled without a file (SetList): the next save
// writes the store as it stands, whatever the file holds.
void ForgetFile();

}  // namespace words::internal
