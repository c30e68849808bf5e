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
#include "words/merge.h"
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
FileState TheFile;

// The errors of an open for writing where the list may not be written here.
bool MayNotWrite(int err) { return err == EACCES || err == EROFS || err == EPERM; }

// Reads the start of the list `fd` (`st`) into `bytes` and what a cut-off
// rewrite in place left in it into `cut`; a load's `between` is called
// between the pieces of the read. 0 or the error.
int ReadState(int fd, const struct stat& st, std::vector<unsigned char>& bytes, CutOff& cut,
              internal::BetweenPieces between = nullptr) {
  if (const int err = internal::ReadListPart(fd, st.st_size, bytes, between)) return err;
  return InspectCutOff(fd, st, cut);
}

// Whether a cut-off rewrite left its journal, to be put right.
bool HasJournal(const CutOff& cut) {
  return cut.state == CutOff::State::kFinish || cut.state == CutOff::State::kCutOnly ||
         cut.state == CutOff::State::kUndo;
}

// Whether a writer has something to put right: a cut-off rewrite's journal,
// or a list marked without one (its journal damaged, or marked by a build
// before 1.0.0, which kept none).
bool NeedsRepair(const std::vector<unsigned char>& bytes, const CutOff& cut) {
  return HasJournal(cut) || internal::Marked(bytes);
}

// Puts right what NeedsRepair found in the list `fd`, open for writing and
// locked exclusively, then reads it again. `done` tells what it did. 0 or
// the error: kCutOffSave for a marked list without a journal, which nothing
// can put right (a load fails, a save replaces it).
int Repair(int fd, struct stat& st, std::vector<unsigned char>& bytes, CutOff& cut, Recovery& done) {
  const CutOff::State state = cut.state;
  if (!HasJournal(cut)) return kCutOffSave;
  if (const int err = PutRight(fd, cut)) return err;
  done = state == CutOff::State::kFinish    ? Recovery::kNewFinished
         : state == CutOff::State::kCutOnly ? Recovery::kNone
                                            : Recovery::kOldBack;
  if (fstat(fd, &st) != 0) return errno;
  return ReadState(fd, st, bytes, cut);
}

// Opens the list at `path` for a load, under a shared lock; `create` makes a
// missing one, empty, where its folder takes a new file (where it does not,
// the list still loads).
Fd OpenToLoad(const std::string& path, bool create, int& err, struct stat& st, fs::path& target) {
  Fd fd = OpenList(path, O_RDONLY | (create ? O_CREAT : 0), LOCK_SH, err, st, target);
  if (create && MayNotWrite(err)) fd = OpenList(path, O_RDONLY, LOCK_SH, err, st, target);
  return fd;
}

// Takes the list `fd`, which a load found cut off, again under an exclusive
// lock and puts it right (TheFile.recovery tells what was done), reading it
// again into `bytes` and `cut`. One who may not write it reads it again
// under a shared lock, as it stands; so does one whose putting right fails
// (a journal that cannot be written back). `between` as for ReadState. 0 or
// the error.
int RepairForLoad(const std::string& path, Fd& fd, struct stat& st, fs::path& target, std::vector<unsigned char>& bytes,
                  CutOff& cut, internal::BetweenPieces between) {
  fd = Fd();  // its shared lock would keep the exclusive one waiting
  int err = 0;
  fd = OpenList(path, O_RDWR, LOCK_EX, err, st, target);
  if (MayNotWrite(err)) fd = OpenList(path, O_RDONLY, LOCK_SH, err, st, target);
  if (err != 0) return err;
  if (const int e = ReadState(fd.get(), st, bytes, cut, between)) return e;
  // Still there (no one else put it right meanwhile), and ours to put right.
  const bool writable = (fcntl(fd.get(), F_GETFL) & O_ACCMODE) == O_RDWR;
  if (!NeedsRepair(bytes, cut) || !writable) return 0;
  Recovery done = Recovery::kNone;
  const int put = Repair(fd.get(), st, bytes, cut, done);
  if (put == kCutOffSave) return put;  // marked, and nothing to put it right with
  if (put != 0) return ReadState(fd.get(), st, bytes, cut);
  TheFile.recovery = done;
  return 0;
}

// Decodes what ReadState read of the list (`st`) into `file` as the list is
// meant to be read: the new list a cut-off rewrite carries when that is
// whole, else the front. `bytes` keeps the list part of it.
void DecodeAsMeant(const struct stat& st, const CutOff& cut, std::vector<unsigned char>& bytes, ListFile& file) {
  using State = CutOff::State;
  if (cut.state == State::kFinish || cut.state == State::kCutOnly) bytes = cut.image;
  const off_t size = cut.state != State::kNone && cut.state != State::kDamaged ? cut.cutTo : st.st_size;
  file.cutOff = cut.state != State::kNone || internal::Marked(bytes);
  internal::Decode(bytes, static_cast<std::size_t>(size), file.image, file.image.words);
  bytes.resize(internal::ListPart(bytes, file.image).size());
}

// Reads a list file under a shared lock into `file`; `create` makes a missing
// one, empty (the game's load). `bytes` gets the list part of what was read.
// Both keep the storage they come with, so a load reuses the last one's.
// With `repair`, a rewrite in place that was cut off is first put right,
// under an exclusive lock, where the list may be written. Where it may not,
// or putting it right fails, the list is read as the rewrite left it to be
// read, unchanged (file.cutOff tells): the new list it carries when that is
// whole, else the old one. `between` as for ReadState.
void ReadList(const std::string& path, bool create, ListFile& file, std::vector<unsigned char>& bytes,
              bool repair = false, internal::BetweenPieces between = nullptr) {
  const GoOnSignalsHeldBack held;
  struct stat st {};
  fs::path target;
  CutOff cut;
  Fd fd = OpenToLoad(path, create, file.error, st, target);
  if (file.error == 0) file.error = ReadState(fd.get(), st, bytes, cut, between);
  if (file.error == 0 && repair && NeedsRepair(bytes, cut))
    file.error = RepairForLoad(path, fd, st, target, bytes, cut, between);
  if (file.error == 0) DecodeAsMeant(st, cut, bytes, file);
}

// What a save finds in the list under its lock.
struct Current {
  std::vector<unsigned char> bytes;  // the list part and whatever follows it, up to MaxListBytes
  FileImage image;
  std::optional<MergeBase> base;  // the merge base the list carries past its words
};

// Locks the list at `path` (creating it when missing), reads what it holds,
// lets `decide` turn that into the bytes to write (`bytes`, the caller's), and
// writes them: through a temporary file, or in place where no new file can
// stand for the old one (ReplaceAtomically). 0 or the error.
template <typename Decide>
int SaveLocked(const std::string& path, std::vector<unsigned char>& bytes, Decide decide) {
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
  // and merged with as usual. A marked list without its journal is
  // unreadable, and this run's list replaces it.
  if (NeedsRepair(current.bytes, cut)) {
    Recovery done = Recovery::kNone;
    if (const int e = Repair(fd.get(), st, current.bytes, cut, done); e != 0 && e != kCutOffSave) return e;
  }
  internal::Decode(current.bytes, static_cast<std::size_t>(st.st_size), current.image, current.image.words);
  if (current.image.ok && (err = internal::ReadBase(fd.get(), current.image.used, st.st_size, current.base)) != 0)
    return err;
  if ((err = decide(current, bytes)) != 0) return err;
  if (bytes.empty()) return 0;  // nothing to write
  bool inPlace = false;
  err = ReplaceAtomically(fd.get(), st, target, bytes, inPlace);
  if (err != 0 && inPlace) err = RewriteInPlace(fd.get(), st, bytes);
  return err;
}

// This run's changes applied to the list another program saved: its words
// without as many copies of each as this run deleted, with the ones this run
// added, sorted, as a save keeps them. 0 or kListFull.
int Merge(const FileImage& theirs, std::vector<Word>& merged) {
  merged = internal::MergeWords(theirs.words, internal::DeletedWords(), internal::AddedWords());
  merged.resize(internal::KeptBySave(merged));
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
  return "Could not save " + fs::path(TheFile.name).filename().string() + ": " + Reason(err);
}

}  // namespace

namespace internal {

ListFile LoadInto(bool create, BetweenPieces between) {
  ListFile file;
  file.image.words = internal::ReleaseStorage();
  std::vector<unsigned char> bytes = TheFile.seen ? std::move(*TheFile.seen) : std::vector<unsigned char>{};
  TheFile.seen.reset();
  TheFile.recovery = Recovery::kNone;
  ReadList(TheFile.name, create, file, bytes, true, between);
  if (file.error == 0 && file.image.ok) {
    internal::AdoptLoadedList(std::move(file.image.words));
    TheFile.seen = std::move(bytes);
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
  bool didMerge = false, carried = false;
  std::vector<unsigned char> written, bytes;  // the list's bytes, and the file's
  const int err = SaveLocked(TheFile.name, bytes, [&](const Current& current, std::vector<unsigned char>& out) {
    // Another program changed a list that reads well: merge. A list that is
    // gone, empty or unreadable gets this run's whole list.
    didMerge = TheFile.seen && current.image.ok && current.image.size > 0 &&
               !SameBytes(internal::ListPart(current.bytes, current.image), *TheFile.seen);
    if (didMerge) {
      if (const int e = Merge(current.image, merged)) return e;
      written = EncodeList(merged);
    } else {
      written = EncodeList(sorted);
    }
    // The merge base the list carries stays with it, after the new words.
    carried = current.base.has_value();
    out = carried ? CarriedOn(*current.base, written, didMerge ? std::span<const Word>(merged) : sorted)
                  : std::move(written);
    return 0;
  });
  if (err != 0) return err;
  if (didMerge) internal::AdoptMergedList(std::move(merged));
  internal::MarkSaved();
  TheFile.seen = carried ? std::move(written) : std::move(bytes);
  return 0;
}

void ForgetFile() { TheFile.seen.reset(); }

int ChangeLocked(const std::string& path, const Decider& decide) {
  std::vector<unsigned char> bytes;
  return SaveLocked(path, bytes, [&](const Current& current, std::vector<unsigned char>& out) {
    return decide(current.image, current.base, out);
  });
}

}  // namespace internal

Recovery LoadRecovery() { return TheFile.recovery; }

void SetFileName(std::string path) {
  if (path != TheFile.name) TheFile.seen.reset();  // what was seen belongs to the other file
  TheFile.name = std::move(path);
}
const std::string& FileName() { return TheFile.name; }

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

std::optional<CarriedBlock> ReadCarriedBase(const std::string& path, const FileImage& image) {
  if (!image.ok) return std::nullopt;
  const GoOnSignalsHeldBack held;
  struct stat st {};
  fs::path target;
  int err = 0;
  const Fd fd = OpenList(path, O_RDONLY, LOCK_SH, err, st, target);
  std::optional<MergeBase> base;
  CarriedBlock block;
  if (err != 0 || internal::ReadBase(fd.get(), image.used, st.st_size, base, &block.bytes) != 0) return std::nullopt;
  if (base) {
    block.base = std::move(*base);
    return block;
  }
  unsigned char head[8];
  const ssize_t got = ReadAt(fd.get(), head, sizeof head, static_cast<off_t>(image.used));
  if (got < 0 || !internal::LooksLikeBase(std::span<const unsigned char>(head, static_cast<std::size_t>(got))))
    return std::nullopt;
  block.bytes = 0;
  block.damaged = true;
  return block;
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
  return NeedsRepair(bytes, cut) ? Repair(fd.get(), st, bytes, cut, done) : 0;
}

std::string LoadWordListQuietly() {
  const ListFile file = internal::LoadInto(false);
  const std::string shown = fs::path(TheFile.name).filename().string();
  if (file.error == ENOENT) {
    internal::AdoptLoadedList({});
    TheFile.seen = std::vector<unsigned char>{};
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
