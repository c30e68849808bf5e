// SPDX-License-Identifier: MIT
// The word list file: loading it into the store and saving the store to it,
// merging this run's changes into a list another program saved meanwhile,
// and the reasons a load or a save gives when it fails.
//
// A load reads the list under a shared lock; a save takes an exclusive lock,
// reads the list again under it and merges when another program changed it,
// then replaces it (replace.h): atomically through a temporary file, or in
// place where no new file can stand for the list.
#include "words/listfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "safefile/safefile.h"
#include "words/format.h"
#include "words/replace.h"
#include "words/store_internal.h"
#include "words/words.h"

namespace words {

namespace {

namespace fs = std::filesystem;

using safefile::Fd;
using safefile::GoOnSignalsHeldBack;
using safefile::ReadAt;

// How long a load or a save waits for another program's lock. A save holds
// it for milliseconds; a lock held longer belongs to a program that is
// stopped (Ctrl+Z, SIGSTOP) or hung, and the player is told.
constexpr int kLockWaitMs = 10000;

// Opens and locks the list at `path` (safefile::OpenLocked) for a load or a save.
Fd OpenList(const std::string& path, int flags, int lock, int& err, struct stat& st, fs::path& target) {
  return safefile::OpenLocked(path, {.flags = flags, .lock = lock, .waitMs = kLockWaitMs}, err, st, target);
}

// The list this run loads and saves, and what it knows of it.
struct FileState {
  std::string name = "ZWORDS.ZOR";  // the list's path
  // The list part (count and groups) of the file as this run last read or
  // wrote it. A save that finds other bytes there knows another program
  // changed the list. Empty optional: not known (the store was filled without
  // the file), so a save writes the store as it stands.
  std::optional<std::vector<unsigned char>> seen;
  Recovery recovery = Recovery::kNone;  // what the last load did about a cut-off rewrite in place
};
FileState TheList;

// Reads what the list's count field can need: the two bytes of the count,
// then no more than MaxListBytes of it, and no more than the file's `size`
// says is there (so a normal list is read into a buffer of its own size).
// 0 or the error.
int ReadListBytes(int fd, off_t size, std::vector<unsigned char>& out) {
  out.resize(2);
  ssize_t n = ReadAt(fd, out.data(), 2, 0);
  if (n < 0) return static_cast<int>(-n);
  out.resize(static_cast<std::size_t>(n));
  if (n < 2) return 0;
  const int count = static_cast<std::int16_t>(static_cast<std::uint16_t>(out[0] | (out[1] << 8)));
  const std::size_t limit = std::min(MaxListBytes(count), std::max<std::size_t>(2, static_cast<std::size_t>(size)));
  out.resize(limit);
  n = ReadAt(fd, out.data() + 2, limit - 2, 2);
  if (n < 0) return static_cast<int>(-n);
  out.resize(2 + static_cast<std::size_t>(n));
  return 0;
}

// Reads the start of the list `fd` (`st`) into `bytes` and what a cut-off
// rewrite in place left in it into `cut`. 0 or the error.
int ReadState(int fd, const struct stat& st, std::vector<unsigned char>& bytes, CutOff& cut) {
  if (const int err = ReadListBytes(fd, st.st_size, bytes)) return err;
  return InspectCutOff(fd, st, cut);
}

// Whether a writer has something to put right: a cut-off rewrite's journal,
// or a list marked without one (by an earlier version, which kept a copy).
bool NeedsRepair(const std::vector<unsigned char>& bytes, const CutOff& cut) {
  return cut.state == CutOff::State::kFinish || cut.state == CutOff::State::kCutOnly ||
         cut.state == CutOff::State::kUndo || internal::Marked(bytes);
}

// Puts right what NeedsRepair found in the list `fd`, open for writing and
// locked exclusively, then reads it again. `done` tells what it did. 0 or
// the error.
int Repair(int fd, struct stat& st, const fs::path& target, std::vector<unsigned char>& bytes, CutOff& cut,
           Recovery& done) {
  const CutOff::State state = cut.state;
  int err = 0;
  if (state == CutOff::State::kFinish || state == CutOff::State::kCutOnly || state == CutOff::State::kUndo)
    err = PutRight(fd, cut);
  else
    err = RestoreFromOldCopy(fd, st, target);
  if (err != 0) return err;
  done = state == CutOff::State::kFinish    ? Recovery::kNewFinished
         : state == CutOff::State::kCutOnly ? Recovery::kNone
                                            : Recovery::kOldBack;
  if (fstat(fd, &st) != 0) return errno;
  return ReadState(fd, st, bytes, cut);
}

// Reads a list file under a shared lock into `file`; `create` makes a missing
// one, empty (the game's load). `bytes` gets the list part of what was read.
// Both keep the storage they come with, so a load reuses the last one's.
// With `repair`, a rewrite in place that was cut off is first put right,
// under an exclusive lock, where the list may be written (TheList.recovery tells
// what was done). Where it may not, or putting it right fails, the list is
// read as the rewrite left it to be read, unchanged (file.cutOff tells): the
// new list it carries when that is whole, else the old one. A list marked by
// an earlier version without its copy is a read failure.
void ReadList(const std::string& path, bool create, ListFile& file, std::vector<unsigned char>& bytes,
              bool repair = false) {
  const GoOnSignalsHeldBack held;
  struct stat st {};
  fs::path target;
  Fd fd = OpenList(path, O_RDONLY | (create ? O_CREAT : 0), LOCK_SH, file.error, st, target);
  // A file in a folder that takes no new file still loads.
  if (create && (file.error == EACCES || file.error == EROFS || file.error == EPERM))
    fd = OpenList(path, O_RDONLY, LOCK_SH, file.error, st, target);
  if (file.error != 0) return;
  CutOff cut;
  if ((file.error = ReadState(fd.get(), st, bytes, cut)) != 0) return;
  if (repair && NeedsRepair(bytes, cut)) {
    fd = Fd();  // its shared lock would keep the exclusive one waiting
    int err = 0;
    fd = OpenList(path, O_RDWR, LOCK_EX, err, st, target);
    // One who may not write it reads it as meant, under a shared lock again.
    if (err == EACCES || err == EPERM || err == EROFS) fd = OpenList(path, O_RDONLY, LOCK_SH, err, st, target);
    if ((file.error = err) != 0) return;
    if ((file.error = ReadState(fd.get(), st, bytes, cut)) != 0) return;
    // Still there (no one else put it right meanwhile), and ours to put right.
    if (NeedsRepair(bytes, cut) && (fcntl(fd.get(), F_GETFL) & O_ACCMODE) == O_RDWR) {
      Recovery done = Recovery::kNone;
      const int put = Repair(fd.get(), st, target, bytes, cut, done);
      if (put == 0) TheList.recovery = done;
      if ((file.error = put == kCutOffSave ? put : 0) != 0) return;  // marked, and nothing to put back
      // A journal that cannot be written back is read as meant below.
      if (put != 0 && (file.error = ReadState(fd.get(), st, bytes, cut)) != 0) return;
    }
  }
  const bool carried = cut.state == CutOff::State::kFinish || cut.state == CutOff::State::kCutOnly;
  if (carried) bytes = cut.image;
  file.cutOff = cut.state != CutOff::State::kNone || internal::Marked(bytes);
  const off_t size = cut.state != CutOff::State::kNone && cut.state != CutOff::State::kDamaged ? cut.cutTo : st.st_size;
  internal::Decode(bytes, static_cast<std::size_t>(size), file.image, file.image.words);
  bytes.resize(internal::ListPart(bytes, file.image).size());
}

// What a save finds in the list under its lock.
struct Current {
  std::vector<unsigned char> bytes;  // the list part and whatever follows it, up to MaxListBytes
  FileImage image;
  std::optional<MergeBase> base;  // the merge base the list carries past its words
};

// Locks the list at `path` (creating it when missing), reads what it holds,
// lets `decide` turn that into the bytes to write, and writes them: through a
// temporary file, or in place where no new file can stand for the old one
// (ReplaceAtomically). 0 or the error.
template <typename Decide>
int SaveLocked(const std::string& path, Decide decide) {
  const GoOnSignalsHeldBack held;
  fs::path target;
  struct stat st {};
  int err = 0;
  Fd fd = OpenList(path, O_RDWR | O_CREAT, LOCK_EX, err, st, target);
  if (err != 0) return err;
  Current current;
  CutOff cut;
  if ((err = ReadState(fd.get(), st, current.bytes, cut)) != 0) return err;
  // Another program's rewrite in place was cut off: it is put right first,
  // and merged with as usual. A list marked by an earlier version without
  // its copy is unreadable, and this run's list replaces it.
  if (NeedsRepair(current.bytes, cut)) {
    Recovery done = Recovery::kNone;
    err = Repair(fd.get(), st, target, current.bytes, cut, done);
    if (err != 0 && err != kCutOffSave) return err;
  }
  internal::Decode(current.bytes, static_cast<std::size_t>(st.st_size), current.image, current.image.words);
  if (current.image.ok && (err = internal::ReadBase(fd.get(), current.image.used, st.st_size, current.base)) != 0)
    return err;
  std::vector<unsigned char> bytes;
  if ((err = decide(current, bytes)) != 0) return err;
  if (bytes.empty()) return 0;  // nothing to write
  bool inPlace = false;
  err = ReplaceAtomically(fd.get(), st, target, bytes, inPlace);
  if (err != 0 && inPlace) err = RewriteInPlace(fd.get(), st, bytes);
  return err;
}

// This run's changes applied to the list another program saved: its words
// without the ones this run deleted, with the ones this run added, sorted.
int Merge(const FileImage& theirs, std::vector<Word>& merged) {
  // As many copies of a word as this run deleted, no more.
  std::map<Word, int, WordOrder> deleted = internal::DeletedWords();
  merged.clear();
  for (const Word& w : theirs.words) {
    const auto it = deleted.find(w);
    if (it != deleted.end() && it->second > 0) {
      --it->second;
      continue;
    }
    merged.push_back(w);
  }
  std::stable_sort(merged.begin(), merged.end(), WordLess);
  const std::size_t kept = merged.size();
  for (const Word& w : internal::AddedWords())
    if (!std::binary_search(merged.begin(), merged.begin() + static_cast<long>(kept), w, WordLess)) merged.push_back(w);
  std::inplace_merge(merged.begin(), merged.begin() + static_cast<long>(kept), merged.end(), WordLess);
  const Word last = MakeWord("ZZZZZ");
  while (!merged.empty() && WordLess(last, merged.back())) merged.pop_back();
  return merged.size() > static_cast<std::size_t>(kMaxWords) ? kListFull : 0;
}

// The base a list saved as `words` carries on: the player's own words of the
// bundled list are those it had that the list keeps, and the words of it this
// run added (added back after a deletion, or imported).
std::vector<unsigned char> CarriedOn(MergeBase base, const std::vector<unsigned char>& list,
                                     std::span<const Word> words) {
  std::vector<Word> own;
  const std::set<Word, WordOrder>& added = internal::AddedWords();
  for (const Word& w : words)
    if (std::binary_search(base.bundled.begin(), base.bundled.end(), w, WordLess) &&
        (added.count(w) || std::binary_search(base.own.begin(), base.own.end(), w, WordLess)) &&
        (own.empty() || !WordEqual(own.back(), w)))
      own.push_back(w);
  base.own = std::move(own);
  std::vector<unsigned char> bytes = list;
  const std::vector<unsigned char> block = internal::EncodeBase(base);
  bytes.insert(bytes.end(), block.begin(), block.end());
  return bytes;
}

std::string SaveFailure(int err) {
  return "Could not save " + fs::path(TheList.name).filename().string() + ": " + Reason(err);
}

}  // namespace

namespace internal {

ListFile LoadInto(bool create) {
  ListFile file;
  file.image.words = internal::ReleaseStorage();
  std::vector<unsigned char> bytes = TheList.seen ? std::move(*TheList.seen) : std::vector<unsigned char>{};
  TheList.seen.reset();
  TheList.recovery = Recovery::kNone;
  ReadList(TheList.name, create, file, bytes, true);
  if (file.error == 0 && file.image.ok) {
    internal::AdoptLoadedList(std::move(file.image.words));
    TheList.seen = std::move(bytes);
  }
  return file;
}

// std::ranges::equal, which not every standard library has yet.
bool SameBytes(std::span<const unsigned char> a, const std::vector<unsigned char>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

int SaveSorted(std::span<const Word> sorted) {
  // The list is sorted in memory now, whatever happens to the file below.
  std::vector<Word> merged;
  bool didMerge = false;
  std::vector<unsigned char> written;
  const int err = SaveLocked(TheList.name, [&](const Current& current, std::vector<unsigned char>& bytes) {
    // Another program changed a list that reads well: merge. A list that is
    // gone, empty or unreadable gets this run's whole list.
    didMerge = TheList.seen && current.image.ok && current.image.size > 0 &&
               !SameBytes(internal::ListPart(current.bytes, current.image), *TheList.seen);
    if (didMerge) {
      if (const int e = Merge(current.image, merged)) return e;
      written = EncodeList(merged);
    } else {
      written = EncodeList(sorted);
    }
    // The merge base the list carries stays with it, after the new words.
    bytes =
        current.base ? CarriedOn(*current.base, written, didMerge ? std::span<const Word>(merged) : sorted) : written;
    return 0;
  });
  if (err != 0) return err;
  if (didMerge) internal::AdoptMergedList(std::move(merged));
  internal::MarkSaved();
  TheList.seen = std::move(written);
  return 0;
}

void ForgetFile() { TheList.seen.reset(); }

int ChangeLocked(const std::string& path, const Decider& decide) {
  return SaveLocked(path, [&](const Current& current, std::vector<unsigned char>& bytes) {
    return decide(current.image, current.base, bytes);
  });
}

}  // namespace internal

Recovery LoadRecovery() { return TheList.recovery; }

void SetFileName(std::string path) {
  if (path != TheList.name) TheList.seen.reset();  // what was seen belongs to the other file
  TheList.name = std::move(path);
}
const std::string& FileName() { return TheList.name; }

std::string Reason(int error) { return safefile::Reason(error, safefile::Subject::kWordList); }

FileBytes ReadWholeFile(const std::string& path) {
  FileBytes result;
  struct stat st {};
  Fd fd = safefile::OpenRegular(path, O_RDONLY, result.error, st);
  if (result.error != 0) return result;
  std::size_t have = 0;
  for (;;) {
    result.bytes.resize(std::max<std::size_t>(have + 65536, static_cast<std::size_t>(st.st_size) + 1));
    const ssize_t n =
        ReadAt(fd.get(), result.bytes.data() + have, result.bytes.size() - have, static_cast<off_t>(have));
    if (n < 0) {
      result.error = static_cast<int>(-n);
      result.bytes.clear();
      return result;
    }
    have += static_cast<std::size_t>(n);
    if (have < result.bytes.size()) break;
  }
  result.bytes.resize(have);
  return result;
}

ListFile ReadListFile(const std::string& path) {
  ListFile file;
  std::vector<unsigned char> bytes;
  ReadList(path, false, file, bytes);
  return file;
}

int PutListRight(const std::string& path, Recovery& done) {
  done = Recovery::kNone;
  const GoOnSignalsHeldBack held;
  struct stat st {};
  fs::path target;
  int err = 0;
  Fd fd = OpenList(path, O_RDWR, LOCK_EX, err, st, target);
  if (err != 0) return err;
  std::vector<unsigned char> bytes;
  CutOff cut;
  if ((err = ReadState(fd.get(), st, bytes, cut)) != 0) return err;
  return NeedsRepair(bytes, cut) ? Repair(fd.get(), st, target, bytes, cut, done) : 0;
}

std::string LoadWordListQuietly() {
  const ListFile file = internal::LoadInto(false);
  const std::string shown = fs::path(TheList.name).filename().string();
  if (file.error == ENOENT) {
    internal::AdoptLoadedList({});
    TheList.seen = std::vector<unsigned char>{};
    return {};
  }
  if (file.error != 0) return "Could not read " + shown + ": " + Reason(file.error);
  if (!file.image.ok) return "Could not read " + shown + ": " + file.image.error;
  return {};
}

std::string SaveWordListQuietly() {
  if (!ListChanged()) return {};
  const int err = internal::SaveSorted(internal::SortAndDropDeleted([] {}));
  return err == 0 ? std::string() : SaveFailure(err);
}

}  // namespace words
