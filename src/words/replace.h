// SPDX-License-Identifier: MIT
// Replacing the word list file's contents so that nothing is lost: the
// atomic replace through a temporary file beside it, and the rewrite in place
// that carries its own way back, with what a cut-off one left. Files are
// opened, locked, read and written through the safe-file layer.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace words {

// Writes `bytes`, then what the old file (`old`, `oldStat`) holds beyond them,
// to a new temporary file beside target, and renames it over target. Where
// no new file can stand for the old one (`inPlace` set), the caller rewrites
// the list in place: the folder takes no new file, the list has more names
// than one (hard links, which a rename would part), or the new file cannot
// have the list's owner and group (a list another user shares with us), or
// the list is a mount point.
int ReplaceAtomically(int old, const struct stat& oldStat, const std::filesystem::path& target,
                      std::span<const unsigned char> bytes, bool& inPlace);

// Rewrites the locked list `fd` (`st`) in place, carrying its own way back:
// the new bytes go first past the end of both the old file and the new one,
// with a trailer naming where they are, how long and their checksum, all
// flushed; only then is the front rewritten (marked, the body, the count
// last, each flushed) and the file cut to its length. The result is byte for
// byte the plain rewrite's: the new bytes, then the old ones beyond them. A
// fault before the new bytes are whole and flushed past the end cuts the file
// back to the old one exactly (the error then carries safefile::kPutBack); one
// after it writes the front again and the save stands (0). Only where that
// putting right fails too is the file left to whoever opens it next (the
// error carries safefile::kLeftToNextOpen); a kill leaves it to them always.
int RewriteInPlace(int fd, const struct stat& st, std::span<const unsigned char> bytes);

// What a rewrite in place that was cut off left in the list `fd` (`st`).
struct CutOff {
  enum class State {
    kNone,     // no rewrite was cut off (or the trailer is no longer the file's: see InspectCutOff)
    kFinish,   // the new list it carries is whole: it goes to the front
    kCutOnly,  // the front is the new list already: only the cut to the length is left
    kUndo,     // it was cut off before the new list was whole: the front is the old list
    kDamaged,  // the front is marked and the new list it carries is damaged
  };
  State state = State::kNone;
  std::vector<unsigned char> image;  // the new list (kFinish, kCutOnly)
  off_t cutTo = 0;                   // the file's length once put right
};
// Looks for what a cut-off rewrite left, reading only. A trailer counts only
// where the file is what its own rewrite left: the front its old bytes (and
// zeros past the old length), marked, or the new list, and the list the front
// holds ending before the journal. Else it is stale (another program saved
// since and kept it among the bytes after its list) or planted, and is left
// alone. 0 or the error.
int InspectCutOff(int fd, const struct stat& st, CutOff& found);
// Puts right what InspectCutOff found, in the list `fd` open for writing and
// locked exclusively. 0 or the error (the file then still reads as meant).
int PutRight(int fd, const CutOff& found);

}  // namespace words
