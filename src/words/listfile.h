// SPDX-License-Identifier: MIT
// What the screen output of the word list file needs of its loading and
// saving, inside the WORDS module only.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "words/format.h"
#include "words/words.h"

namespace words::internal {

// Loads the list at FileName() into the store; the ListFile tells what failed.
// It decodes into the store's own storage and reads into that of the bytes
// last seen, which it replaces, so loading again allocates nothing.
// `create` makes a missing file, empty (the game's load); `between` is called
// between the pieces the list is read in (format.h).
ListFile LoadInto(bool create, BetweenPieces between = nullptr);

// Saves `sorted` (the store as SortAndDropDeleted left it) to FileName(),
// under the file's exclusive lock, merged into the list another program saved
// there meanwhile; the merge base the list carries goes with it. 0 or the
// error, as for Reason().
int SaveSorted(std::span<const Word> sorted);

// Locks the list at `path` exclusively (creating it when missing), puts
// right what a cut-off rewrite in place left, and lets `decide` turn what it
// holds (its words, and the merge base it carries) into the bytes to write:
// the whole new file, words and base. No bytes: nothing is written. 0 or the
// error, decide's own too.
using Decider = std::function<int(const FileImage& current, const std::optional<MergeBase>& base,
                                  std::vector<unsigned char>& bytes)>;
int ChangeLocked(const std::string& path, const Decider& decide);

}  // namespace words::internal
