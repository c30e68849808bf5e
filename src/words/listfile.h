// SPDX-License-Identifier: MIT
// What the screen output of the word list file needs of its loading and
// saving, inside the WORDS module only.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "words/words.h"

namespace words::internal {

// Loads the list at FileName() into the store; the ListFile tells what failed.
// It decodes into the store's own storage and reads into that of the bytes
// last seen, which it replaces, so loading again allocates nothing.
// `create` makes a missing file, empty (the game's load).
ListFile LoadInto(bool create);

// Saves `sorted` (the store as SortAndDropDeleted left it) to FileName(),
// under the file's exclusive lock, merged into the list another program saved
// there meanwhile. 0 or the error, as for Reason().
int SaveSorted(std::span<const Word> sorted);

// Locks the list at `path` exclusively (creating it when missing), puts
// right what a cut-off rewrite in place left, and lets `decide` turn what it
// holds into the bytes to write; no bytes: nothing is written. 0 or the
// error, decide's own too.
int ChangeLocked(const std::string& path,
                 const std::function<int(const FileImage& current, std::vector<unsigned char>& bytes)>& decide);

}  // namespace words::internal
