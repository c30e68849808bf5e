// SPDX-License-Identifier: MIT
// The word list file: loading it into the store and saving the store to it,
// merging this run's changes into a list another program saved meanwhile,
// and the reasons a load or a save gives when it fails.
//
// A load reads the list under a shared lock; a save takes an exclusive lock,
// reads the list again under it and merges when another program changed it,
// then replaces it (safefile.h): atomically through a temporary file, or in
// place where no new file can stand for the list.
#include "words/listfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "words/format.h"
#include "words/safefile.h"
#include "words/store_internal.h"
#include "words/words.h"

namespace words {

namespace {

namespace fs = std::filesystem;

// The file layer's state.
struct FileState {
  std::string name = "ZWORDS.ZOR";  // the list's path
  // The list part (count and groups) of the file as this run last read or
  // wrote it. A save that finds other bytes there knows another program
  // changed the list. Empty optional: not known (the store was filled without
  // the file), so a save writes the store as it stands.
  std::optional<std::vector<unsigned char>> seen;
  bool restored = false;  // the last load put back the list a cut-off rewrite had marked
};
FileState F;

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

// Reads a list file under a shared lock into `file`; `create` makes a missing
// one, empty (the game's load). `bytes` gets the list part of what was read.
// Both keep the storage they come with, so a load reuses the last one's.
// With `restore`, a list that a cut-off rewrite marked is first put back
// from the copy of it kept meanwhile (F.restored tells), under an exclusive
// lock; with no copy it is a read failure.
void ReadList(const std::string& path, bool create, ListFile& file, std::vector<unsigned char>& bytes,
              bool restore = false) {
  const GoOnSignalsHeldBack held;
  struct stat st {};
  fs::path target;
  Fd fd = OpenList(path, O_RDONLY | (create ? O_CREAT : 0), LOCK_SH, file.error, st, target);
  // A file in a folder that takes no new file still loads.
  if (create && (file.error == EACCES || file.error == EROFS || file.error == EPERM))
    fd = OpenList(path, O_RDONLY, LOCK_SH, file.error, st, target);
  if (file.error != 0) return;
  file.error = ReadListBytes(fd.get(), st.st_size, bytes);
  if (file.error != 0) return;
  if (restore && internal::Marked(bytes)) {
    fd = Fd();  // its shared lock would keep the exclusive one waiting
    fd = OpenList(path, O_RDWR, LOCK_EX, file.error, st, target);
    if (file.error != 0) return;
    file.error = ReadListBytes(fd.get(), st.st_size, bytes);
    if (file.error == 0 && internal::Marked(bytes)) {  // still: no one else put it back meanwhile
      file.error = RestoreMarked(fd.get(), st, target);
      if (file.error == 0 && fstat(fd.get(), &st) != 0) file.error = errno;
      if (file.error == 0) file.error = ReadListBytes(fd.get(), st.st_size, bytes);
      F.restored = file.error == 0;
    }
    if (file.error != 0) return;
  }
  internal::Decode(bytes, static_cast<std::size_t>(st.st_size), file.image, file.image.words);
  bytes.resize(internal::ListPart(bytes, file.image).size());
}

// What a save finds in the list under its lock.
struct Current {
  std::vector<unsigned char> bytes;  // the list part and whatever follows it, up to MaxListBytes
  FileImage image;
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
  if ((err = ReadListBytes(fd.get(), st.st_size, current.bytes)) != 0) return err;
  // Another program's rewrite was cut off: its list is put back first, and
  // merged with as usual. Without a copy the list is unreadable, and this
  // run's list replaces it.
  if (internal::Marked(current.bytes) && RestoreMarked(fd.get(), st, target) == 0) {
    if (fstat(fd.get(), &st) != 0) return errno;
    if ((err = ReadListBytes(fd.get(), st.st_size, current.bytes)) != 0) return err;
  }
  internal::Decode(current.bytes, static_cast<std::size_t>(st.st_size), current.image, current.image.words);
  std::vector<unsigned char> bytes;
  if ((err = decide(current, bytes)) != 0) return err;
  bool inPlace = false;
  err = ReplaceAtomically(fd.get(), st, target, bytes, inPlace);
  if (err != 0 && inPlace) err = RewriteInPlace(fd.get(), st, target, bytes);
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

std::string SaveFailure(int err) {
  return "Could not save " + fs::path(F.name).filename().string() + ": " + Reason(err);
}

}  // namespace

namespace internal {

ListFile LoadInto(bool create) {
  ListFile file;
  file.image.words = internal::ReleaseStorage();
  std::vector<unsigned char> bytes = F.seen ? std::move(*F.seen) : std::vector<unsigned char>{};
  F.seen.reset();
  F.restored = false;
  ReadList(F.name, create, file, bytes, true);
  if (file.error == 0 && file.image.ok) {
    internal::AdoptLoadedList(std::move(file.image.words));
    F.seen = std::move(bytes);
  }
  return file;
}

int SaveSorted(std::span<const Word> sorted) {
  // The list is sorted in memory now, whatever happens to the file below.
  std::vector<Word> merged;
  bool didMerge = false;
  std::vector<unsigned char> written;
  const int err = SaveLocked(F.name, [&](const Current& current, std::vector<unsigned char>& bytes) {
    // Another program changed a list that reads well: merge. A list that is
    // gone, empty or unreadable gets this run's whole list.
    didMerge = F.seen && current.image.ok && current.image.size > 0 &&
               !std::ranges::equal(internal::ListPart(current.bytes, current.image), *F.seen);
    if (didMerge) {
      if (const int e = Merge(current.image, merged)) return e;
      bytes = EncodeList(merged);
    } else {
      bytes = EncodeList(sorted);
    }
    written = bytes;
    return 0;
  });
  if (err != 0) return err;
  if (didMerge) internal::AdoptMergedList(std::move(merged));
  internal::MarkSaved();
  F.seen = std::move(written);
  return 0;
}

void ForgetFile() { F.seen.reset(); }

}  // namespace internal

bool LoadRestored() { return F.restored; }

void SetFileName(std::string path) {
  if (path != F.name) F.seen.reset();  // what was seen belongs to the other file
  F.name = std::move(path);
}
const std::string& FileName() { return F.name; }

std::string Reason(int error) {
  switch (error) {
    case 0: return "no error";
    case kNotRegularFile: return "not a regular file";
    case kListFull: return "the list would pass 32767 words";
    case kListLocked: return "another program holds the list";
    case kForeignLink: return "another user's link in a shared folder";
    case kCutOffSave: return "a save was cut off and no copy is left";
    case kNoCopyRoom: return "no room for a copy of the old list";
    case EROFS: return "read-only file system";
    case ENOSPC: return "no space left on the disk";
    case EDQUOT: return "disk quota exceeded";
    case EFBIG: return "file size limit reached";
    case EACCES:
    case EPERM: return "permission denied";
    case EIO: return "input/output error";
    case EINTR: return "interrupted by a signal";
    case ENOENT: return "no such file or folder";
    case ENOTDIR: return "a part of the path is not a folder";
    case EISDIR: return "it is a folder";
    case ELOOP: return "too many symbolic links";
    case ENAMETOOLONG: return "file name too long";
    case EMFILE:
    case ENFILE: return "too many open files";
    case ENOMEM: return "out of memory";
    case EBUSY:
    case ETXTBSY: return "file busy";
    case EAGAIN: return "the list kept changing";
    case ENOLCK: return "no locks available";
    case ESTALE: return "stale network file handle";
    case ENXIO:
    case ENODEV: return "no such device";
    default: break;
  }
    // Anything else: the system's text in lower case, cut at a word's end; in
    // English whatever the locale, so that only ASCII reaches the screen.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 32)
  const char* described = error > 0 ? strerrordesc_np(error) : nullptr;
#else
  const char* described = error > 0 ? std::strerror(error) : nullptr;
#endif
  std::string text = described ? described : "unknown error";
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  if (text.size() > static_cast<std::size_t>(kMaxReasonLength)) {
    const std::size_t cut = text.rfind(' ', static_cast<std::size_t>(kMaxReasonLength));
    text.resize(cut == std::string::npos || cut == 0 ? static_cast<std::size_t>(kMaxReasonLength) : cut);
  }
  return text;
}

ListFile ReadListFile(const std::string& path) {
  ListFile file;
  std::vector<unsigned char> bytes;
  ReadList(path, false, file, bytes);
  return file;
}

std::string LoadWordListQuietly() {
  const ListFile file = internal::LoadInto(false);
  const std::string shown = fs::path(F.name).filename().string();
  if (file.error == ENOENT) {
    internal::AdoptLoadedList({});
    F.seen = std::vector<unsigned char>{};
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
