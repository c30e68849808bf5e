// SPDX-License-Identifier: MIT
// Bringing the player's list up to date with the bundled list the game was
// installed with: a three-way merge of the bundled list the player's list was
// last brought up to date with (ZBUNDLED.ZOR beside it), the bundled list now
// and the player's list.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "safefile/safefile.h"
#include "words/listfile.h"
#include "words/replace.h"
#include "words/words.h"

namespace words {

namespace {

namespace fs = std::filesystem;

using WordSet = std::set<Word, WordOrder>;

WordSet SetOf(const std::vector<Word>& list) { return WordSet(list.begin(), list.end()); }

// The words of `a` that `b` lacks.
WordSet Less(const WordSet& a, const WordSet& b) {
  WordSet out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()), WordLess);
  return out;
}

}  // namespace

std::string BundledBeside(const std::string& list) {
  const fs::path path(list);
  return (safefile::FolderOf(path) / kBundledCopyName).string();
}

std::vector<Word> MergeBundled(const std::vector<Word>& player, const std::vector<Word>& last,
                               const std::vector<Word>& now, int& got, int& lost) {
  const WordSet before = SetOf(last), after = SetOf(now);
  const WordSet added = Less(after, before), dropped = Less(before, after);
  std::vector<Word> merged;
  merged.reserve(player.size() + added.size());
  got = lost = 0;
  for (const Word& w : player) {
    if (dropped.count(w)) {
      ++lost;
      continue;
    }
    merged.push_back(w);
  }
  const WordSet have = SetOf(merged);
  for (const Word& w : added)
    if (!have.count(w)) {
      merged.push_back(w);
      ++got;
    }
  std::stable_sort(merged.begin(), merged.end(), WordLess);
  return merged;
}

namespace {

// The copy of the bundled list the player's list was last brought up to date
// with. It is the game's own file: a link by that name (to the player's own
// list, say) is not read through (ENOENT: it is replaced by the next copy),
// and one another user put there (the list may lie in a folder shared with
// others), which would decide which of the player's words go, is refused.
ListFile ReadCopy(const fs::path& copy) {
  ListFile last;
  struct stat linkStat {};
  if (lstat(copy.c_str(), &linkStat) != 0) return ReadListFile(copy);
  if (S_ISLNK(linkStat.st_mode)) {
    last.error = ENOENT;
  } else if (linkStat.st_uid != geteuid()) {
    last.error = safefile::kForeign;
  } else {
    last = ReadListFile(copy);
  }
  return last;
}

}  // namespace

BundledUpdate UpdateFromBundled(const std::string& bundled) {
  BundledUpdate result;
  const ListFile shipped = ReadListFile(bundled);
  if (shipped.error != 0 || !shipped.image.ok) {
    result.error = shipped.error != 0 ? shipped.error : kNotRegularFile;
    return result;
  }
  // No bundled list is empty: an empty or zeroed file named as one would take
  // every bundled word out of the player's list.
  if (shipped.image.words.empty()) {
    result.error = safefile::kNoBundledWords;
    return result;
  }
  const fs::path copy = BundledBeside(FileName());
  const ListFile last = ReadCopy(copy);
  // Something else by that name (a folder, a FIFO, a file that cannot be
  // read) is left alone, and so is the list.
  if (last.error != 0 && last.error != ENOENT) {
    result.error = last.error;
    return result;
  }
  // Without a copy (a list made before copies were kept, or one copied in by
  // hand) the list is taken as brought up to date with this bundled list:
  // which of its words the player added or deleted cannot be told. A copy
  // with no words (an empty or zeroed file) is no copy: no bundled list was
  // ever empty, and merging with one would undo every deletion.
  const bool known = last.error == 0 && last.image.ok && !last.image.words.empty();
  if (known && SetOf(last.image.words) == SetOf(shipped.image.words)) return result;
  // The copy is written first, under a temporary name: where it cannot be
  // kept, the list is left as it is, or each start would merge again and undo
  // what the player did since.
  std::vector<Word> sorted = shipped.image.words;
  std::stable_sort(sorted.begin(), sorted.end(), WordLess);
  std::string tmp;
  if ((result.error = PrepareNewFile(copy, EncodeList(sorted), tmp)) != 0) return result;
  int got = 0, lost = 0;
  const int err = internal::ChangeLocked(FileName(), [&](const FileImage& current, std::vector<unsigned char>& bytes) {
    if (!known || !current.ok) return 0;  // an unreadable list is the load's to report
    const std::vector<Word> merged = MergeBundled(current.words, last.image.words, shipped.image.words, got, lost);
    if (got == 0 && lost == 0) return 0;
    if (merged.size() > static_cast<std::size_t>(kMaxWords)) return kListFull;
    bytes = EncodeList(merged);
    return 0;
  });
  if (err != 0) {
    DiscardNewFile(tmp);
    result.error = err;
    return result;
  }
  // Cut off before the copy is in place, the next start merges again, which
  // changes nothing more: the added words are there and the dropped ones gone.
  result.error = CommitNewFile(tmp, copy);
  result.added = got;
  result.lost = lost;
  return result;
}

std::string BundledNotice(const BundledUpdate& update, const std::string& version) {
  const auto words = [](int n) { return std::to_string(n) + (n == 1 ? " new word" : " new words"); };
  std::string text = "The word list ";
  if (update.added > 0) text += "got " + words(update.added);
  if (update.added > 0 && update.lost > 0) text += " and ";
  if (update.lost > 0) text += "lost " + std::to_string(update.lost);
  if (update.lost > 0 && update.added == 0) text += update.lost == 1 ? " word" : " words";
  return text + " with version " + version + ".";
}

}  // namespace words
