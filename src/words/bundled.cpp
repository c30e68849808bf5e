// SPDX-License-Identifier: MIT
// Bringing the player's list up to date with the bundled list the game was
// installed with: a three-way merge of the bundled list the player's list was
// last brought up to date with (the merge base the list carries past its
// words), the bundled list now and the player's list.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "safefile/safefile.h"
#include "words/format.h"
#include "words/listfile.h"
#include "words/merge.h"
#include "words/replace.h"
#include "words/words.h"

namespace words {

namespace {

namespace fs = std::filesystem;

using WordSet = std::set<Word, WordOrder>;

WordSet SetOf(const std::vector<Word>& list) { return WordSet(list.begin(), list.end()); }

// The words of `a` that `b` lacks.
WordSet SetDifference(const WordSet& a, const WordSet& b) {
  WordSet out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()), WordLess);
  return out;
}

}  // namespace

std::string BundledBeside(const std::string& list) {
  const fs::path path(list);
  return (safefile::FolderOf(path) / kBundledCopyName).string();
}

std::vector<Word> MergeBundled(const std::vector<Word>& player, const MergeBase& last, const std::vector<Word>& now,
                               MergeBase& next, int& got, int& lost) {
  const WordSet before = SetOf(last.bundled), after = SetOf(now), own = SetOf(last.own);
  const WordSet dropped = SetDifference(before, after);
  // Every copy of a word the bundled list dropped goes, but for the player's own.
  internal::Removals removed;
  WordSet mine;  // the player's own words of the new bundled list
  for (const Word& w : player) {
    if (dropped.count(w) && !own.count(w)) ++removed[w];
    // Those they had, and those they held before a bundled list had them.
    if (after.count(w) && (own.count(w) || !before.count(w))) mine.insert(w);
  }
  std::vector<Word> merged = internal::MergeWords(player, removed, SetDifference(after, before));
  lost = 0;
  for (const auto& [w, copies] : removed) lost += copies;
  got = static_cast<int>(merged.size() + static_cast<std::size_t>(lost) - player.size());
  next.bundled.assign(after.begin(), after.end());
  next.own.assign(mine.begin(), mine.end());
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

namespace {

// The base to merge with: the one the list carries, else (a list an earlier
// version kept) the copy beside it, read once. Nothing when neither is
// known: a base with no words (an empty or zeroed copy) is none, as no
// bundled list was ever empty, and merging with one would undo every deletion.
std::optional<MergeBase> BaseOf(const std::optional<MergeBase>& carried, const ListFile& copy) {
  if (carried) return carried->bundled.empty() ? std::nullopt : carried;
  if (copy.error != 0 || !copy.image.ok || copy.image.words.empty()) return std::nullopt;
  std::vector<Word> sorted = copy.image.words;
  std::stable_sort(sorted.begin(), sorted.end(), WordLess);
  return MergeBase{std::move(sorted), {}};
}

}  // namespace

namespace {

// Whether the list at FileName() carries `shipped` as its base already, read
// under the shared lock as a load reads it: then there is nothing to merge,
// and no exclusive lock is taken. `shipped` and the base compare word by word
// where both are sorted without repeats (as every base written is); anything
// else (no base, a list cut off or unreadable, another order) is left to the
// merge under the exclusive lock, which decides from sets.
bool CarriesAsBase(const std::vector<Word>& shipped) {
  const ListFile list = ReadListFile(FileName());
  if (list.error != 0 || !list.image.ok || list.cutOff) return false;
  const std::optional<CarriedBlock> carried = ReadCarriedBase(FileName(), list.image);
  if (!carried || carried->damaged) return false;
  const std::vector<Word>& base = carried->base.bundled;
  const auto strictlyUp = [](const std::vector<Word>& v) {
    return std::adjacent_find(v.begin(), v.end(), [](const Word& a, const Word& b) { return !WordLess(a, b); }) ==
           v.end();
  };
  return !base.empty() && std::equal(base.begin(), base.end(), shipped.begin(), shipped.end(), WordEqual) &&
         strictlyUp(base);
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
  if (CarriesAsBase(shipped.image.words)) return result;
  const ListFile copy = ReadCopy(BundledBeside(FileName()));
  int got = 0, lost = 0;
  result.error = internal::ChangeLocked(
      FileName(),
      [&](const FileImage& current, const std::optional<MergeBase>& carried, std::vector<unsigned char>& bytes) {
        if (!current.ok) return 0;  // an unreadable list is the load's to report
        // A list without a base and something else by the copy's name (a
        // folder, a FIFO, a file that cannot be read): both are left alone.
        if (!carried && copy.error != 0 && copy.error != ENOENT) return copy.error;
        const std::optional<MergeBase> last = BaseOf(carried, copy);
        if (last && SetOf(last->bundled) == SetOf(shipped.image.words) && carried) return 0;
        // Without a base (a list copied in by hand, or made before there were
        // bases), the list is taken as brought up to date with this bundled
        // list: which of its words the player added or deleted cannot be told.
        const WordSet now = SetOf(shipped.image.words);
        MergeBase next{std::vector<Word>(now.begin(), now.end()), {}};
        std::vector<Word> merged = current.words;
        if (last) merged = MergeBundled(current.words, *last, shipped.image.words, next, got, lost);
        if (merged.size() > static_cast<std::size_t>(kMaxWords)) return kListFull;
        // The words and their base in one write: through any name of the
        // list, whoever opens it next sees both or neither.
        bytes = EncodeList(merged);
        const std::vector<unsigned char> block = internal::EncodeBase(next);
        bytes.insert(bytes.end(), block.begin(), block.end());
        return 0;
      });
  if (result.error == 0) {
    result.added = got;
    result.lost = lost;
  }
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
