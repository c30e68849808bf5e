// SPDX-License-Identifier: MIT
// Replacing a file's contents so that nothing is lost: atomically, through a
// temporary file beside it renamed over it, or, where no new file can stand
// for it, in place, marked and with a copy of the old bytes kept until the
// new ones are on disk.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "words/format.h"
#include "words/safefile.h"
#include "words/words.h"

namespace words {

namespace {

namespace fs = std::filesystem;

using internal::kMarkBytes;

// The name of a temporary file of a save of `target`: "." + its name +
// ".saving." + the six characters mkostemp fills in. The word "saving" keeps
// the player's own files (".ZWORDS.ZOR.backup") out of the clean-up below.
std::string TempPrefix(const fs::path& target) {
  std::string prefix = ".";  // built by appends: "." + name trips a false -Wrestrict in GCC 12
  prefix += target.filename().string();
  prefix += ".saving.";
  return prefix;
}

bool IsTempName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) return false;
  // mkostemp's letters and digits, in ASCII whatever the locale.
  return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Removes the temporary files that saves of the same list left when they were
// killed. It runs under the list's exclusive lock, which every save holds
// while its temporary file exists, so no file it meets is still being written.
void RemoveStaleTemps(const fs::path& dir, const std::string& prefix) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;  // a folder we cannot list keeps its old files; the save goes on
  while (const dirent* e = readdir(d)) {
    if (!IsTempName(e->d_name, prefix)) continue;
    struct stat st {};
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      (void)unlinkat(dirfd(d), e->d_name, 0);  // one we may not remove stays, as before
  }
  (void)closedir(d);  // a folder only read: nothing a close could report
}

// Copies bytes [from, to) of `in` to the same offsets of `out`, a chunk at a
// time, by copy_file_range where the kernel has it.
int CopyData(int in, int out, off_t from, off_t to) {
  constexpr std::size_t kChunk = 1 << 20;
  bool plain = false;  // read and write instead of copy_file_range
  std::vector<unsigned char> buffer;
  while (from < to) {
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(to - from, kChunk));
    ssize_t n = -1;
    if (!plain) {
      off_t inOff = from, outOff = from;
      n = copy_file_range(in, &inOff, out, &outOff, want, 0);
      if (n < 0 && (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP))
        plain = true;
      else if (n < 0)
        return errno;
    }
    if (plain) {
      buffer.resize(std::min<std::size_t>(want, 1 << 16));
      n = ReadAt(in, buffer.data(), buffer.size(), from);
      if (n < 0) return static_cast<int>(-n);
      if (const int err = WriteAt(out, buffer.data(), static_cast<std::size_t>(n), from)) return err;
    }
    if (n == 0) return 0;  // the old file is shorter than it was: nothing more to keep
    from += n;
  }
  return 0;
}

// Copies the old file's bytes [from, to) into the new one, skipping holes, so
// a sparse file stays sparse and is copied in the time its data takes.
int CopyTail(int in, int out, off_t from, off_t to) {
  while (from < to) {
    off_t data = lseek(in, from, SEEK_DATA);
    if (data < 0) {
      if (errno == ENXIO) return 0;  // only a hole is left
      if (errno != EINVAL) return errno;
      data = from;  // the file system cannot tell holes from data
    }
    if (data >= to) return 0;
    off_t hole = lseek(in, data, SEEK_HOLE);
    if (hole < 0 || hole > to) hole = to;
    if (const int err = CopyData(in, out, data, hole)) return err;
    from = hole;
  }
  return 0;
}

// --- Rewriting in place ------------------------------------------------------
//
// A list rewritten in place is marked first: its count becomes kRewriteMark,
// which no reader takes, until the new body is on disk; the true count is
// written last. Before the mark a copy of the bytes the rewrite overwrites is
// put beside the list (or, where its folder takes no file, in the player's
// state folder), so that the next load that meets the mark puts the old list
// back. The copy is a header (kCopyMagic, the list's device and inode, its
// size then, the bytes kept) and those bytes.

constexpr char kCopyMagic[8] = {'Z', 'O', 'R', 'P', 'S', 'O', 'L', 'D'};
constexpr std::size_t kCopyHeader = 8 + 4 * 8;

void PutU64(std::vector<unsigned char>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
std::uint64_t GetU64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// The copy's name beside the list.
fs::path CopyBeside(const fs::path& target) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string name = ".";  // appends: GCC 12 warns -Wrestrict, wrongly, on "." + string
  name += target.filename().string();
  name += ".before-rewrite";
  return dir / name;
}

// The player's state folder for copies: ${XDG_STATE_HOME:-~/.local/state}/zorps
// (XDG_STATE_HOME only when absolute, as the XDG rules say); empty when there
// is no home. `make` creates it (for the player alone).
fs::path StateFolder(bool make) {
  fs::path base;
  if (const char* xdg = getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = getenv("HOME"); home && home[0] == '/') {
    base = fs::path(home) / ".local" / "state";
  } else {
    return {};
  }
  fs::path folder = base / "zorps";
  if (make) {
    std::error_code ec;
    fs::create_directories(base, ec);   // one that cannot be made fails the lstat below
    (void)mkdir(folder.c_str(), 0700);  // it may be there already
  }
  // Only a real folder of the player's own holds copies.
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return {};
  return folder;
}

// The copy's name in the state folder: the list's name, device and inode.
fs::path CopyInState(const fs::path& folder, const fs::path& target, const struct stat& st) {
  return folder / (target.filename().string() + "." + std::to_string(st.st_dev) + "." + std::to_string(st.st_ino) +
                   ".before-rewrite");
}

// Writes `data` as a new file `name` in `dir`, through a temporary file renamed
// into place, so that a copy under that name is always whole. The temporary
// files of killed copies of the same list go first (the list's lock keeps
// everyone else from writing one meanwhile). 0 or the error.
int WriteCopyIn(const fs::path& dir, const fs::path& name, mode_t mode, std::span<const unsigned char> data) {
  const std::string prefix = TempPrefix(name);
  RemoveStaleTemps(dir, prefix);
  std::string tmp = (dir / (prefix + "XXXXXX")).string();
  Fd fd(mkostemp(tmp.data(), O_CLOEXEC));
  if (fd.get() < 0) return errno;
  int err = fchmod(fd.get(), mode) == 0 ? 0 : errno;
  if (err == 0) err = WriteAt(fd.get(), data.data(), data.size(), 0);
  if (err == 0) err = Sync(fd.get());
  if (const int closed = fd.Close(); err == 0) err = closed;
  if (err == 0 && rename(tmp.c_str(), name.c_str()) != 0) err = errno;
  if (err != 0) {
    (void)unlink(tmp.c_str());  // ours; it may be gone already
    return err;
  }
  Fd dirFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.get() >= 0) (void)fsync(dirFd.get());  // as for a save's rename
  return 0;
}

// Keeps a copy of the first `keep` bytes of the locked list `fd` (`st`) where a
// copy can stand; `copy` gets its name, `data` what it holds. 0 or the error.
int KeepCopy(int fd, const struct stat& st, const fs::path& target, std::size_t keep, fs::path& copy,
             std::vector<unsigned char>& data) {
  data.insert(data.end(), std::begin(kCopyMagic), std::end(kCopyMagic));
  PutU64(data, st.st_dev);
  PutU64(data, st.st_ino);
  PutU64(data, static_cast<std::uint64_t>(st.st_size));
  PutU64(data, keep);
  data.resize(kCopyHeader + keep);
  const ssize_t n = ReadAt(fd, data.data() + kCopyHeader, keep, 0);
  if (n < 0) return static_cast<int>(-n);
  if (static_cast<std::size_t>(n) != keep) return EIO;  // the list is shorter than fstat said
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const mode_t mode = st.st_mode & 0666;
  copy = CopyBeside(target);
  int err = WriteCopyIn(dir, copy, mode, data);
  if (err != EACCES && err != EPERM && err != EROFS && err != EISDIR) return err;
  const fs::path folder = StateFolder(true);
  if (folder.empty()) return kNoCopyRoom;
  copy = CopyInState(folder, target, st);
  err = WriteCopyIn(folder, copy, mode, data);
  return err == EACCES || err == EPERM || err == EROFS ? kNoCopyRoom : err;
}

// Writes `bytes` over the list `fd` as a rewrite does: the mark, synced; the
// body, synced; the true count, synced. 0 or the error.
int WriteMarked(int fd, std::span<const unsigned char> bytes) {
  if (const int err = WriteAt(fd, kMarkBytes, 2, 0)) return err;
  if (const int err = Sync(fd)) return err;
  if (const int err = WriteAt(fd, bytes.data() + 2, bytes.size() - 2, 2)) return err;
  if (const int err = Sync(fd)) return err;
  if (const int err = WriteAt(fd, bytes.data(), 2, 0)) return err;
  return Sync(fd);
}

// Puts a copy's bytes back over the list `fd` (marked) and gives it back its
// size then. 0 or the error.
int PutBack(int fd, std::span<const unsigned char> kept, off_t oldSize) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return errno;
  int err = 0;
  if (kept.size() >= 2) {
    err = WriteMarked(fd, kept);
  } else if (!kept.empty()) {
    err = WriteAt(fd, kept.data(), kept.size(), 0);
  }
  if (err == 0 && st.st_size > oldSize && ftruncate(fd, oldSize) != 0) err = errno;
  if (err == 0) err = Sync(fd);
  return err;
}

// Gives the new file `to` the access control list of the old one `from`,
// if it has one (the list shared with other users that way): without it the
// new file would shut them out, and its group bits, which are the list's mask,
// would open it to the whole group. 0 or the error.
int CopyAccessList(int from, int to) {
  constexpr const char* kAccessList = "system.posix_acl_access";
  std::vector<unsigned char> acl(4096);
  const ssize_t n = fgetxattr(from, kAccessList, acl.data(), acl.size());
  if (n < 0 && errno == ENODATA) {
    // None: nor one the folder gives its new files (a default list), which
    // would let in users the old list kept out. The mode says it all.
    return fremovexattr(to, kAccessList) == 0 || errno == ENODATA || errno == ENOTSUP ? 0 : errno;
  }
  if (n < 0) return errno == ENOTSUP ? 0 : errno;
  return fsetxattr(to, kAccessList, acl.data(), static_cast<std::size_t>(n), 0) == 0 ? 0 : errno;
}

}  // namespace

int RewriteInPlace(int fd, const struct stat& st, const fs::path& target, std::span<const unsigned char> bytes) {
  if (!bytes.empty()) {
    const int rc = posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
    if (rc != 0 && rc != EOPNOTSUPP && rc != EINVAL) return rc;  // those two: the write below still tries
  }
  if (bytes.size() < 2) {
    // Nothing or one byte: a write that cannot be torn.
    if (const int err = WriteAt(fd, bytes.data(), bytes.size(), 0)) return err;
    return Sync(fd);
  }
  const std::size_t keep = std::min(bytes.size(), static_cast<std::size_t>(st.st_size));
  fs::path copy;
  std::vector<unsigned char> data;
  if (const int err = KeepCopy(fd, st, target, keep, copy, data)) return err;
  if (const int err = WriteMarked(fd, bytes)) {
    if (PutBack(fd, std::span<const unsigned char>(data).subspan(kCopyHeader), st.st_size) == 0)
      (void)unlink(copy.c_str());  // the list is as it was: the copy is of no more use
    return err;
  }
  (void)unlink(copy.c_str());  // a copy left behind is never used: the list is no longer marked
  return 0;
}

int RestoreMarked(int fd, const struct stat& st, const fs::path& target) {
  const fs::path folder = StateFolder(false);
  std::vector<fs::path> copies = {CopyBeside(target)};
  if (!folder.empty()) copies.push_back(CopyInState(folder, target, st));
  const auto modified = [](const fs::path& p) {
    struct stat cs {};
    return lstat(p.c_str(), &cs) == 0 ? std::pair(cs.st_mtim.tv_sec, cs.st_mtim.tv_nsec) : std::pair(time_t{0}, 0L);
  };
  std::stable_sort(copies.begin(), copies.end(),
                   [&](const fs::path& a, const fs::path& b) { return modified(a) > modified(b); });
  for (const fs::path& copy : copies) {
    struct stat cs {};
    int err = 0;
    Fd in = OpenRegular(copy.string(), O_RDONLY, err, cs, false);
    if (err != 0 || (cs.st_uid != geteuid() && cs.st_uid != st.st_uid)) continue;
    constexpr off_t kLargestCopy = off_t{1} << 24;  // far more than any list; a larger file is no copy of ours
    if (cs.st_size > kLargestCopy) continue;
    std::vector<unsigned char> data(static_cast<std::size_t>(cs.st_size));
    const ssize_t n = ReadAt(in.get(), data.data(), data.size(), 0);
    if (n < static_cast<ssize_t>(kCopyHeader) ||
        !std::equal(std::begin(kCopyMagic), std::end(kCopyMagic), data.begin()))
      continue;
    const std::uint64_t keep = GetU64(&data[32]);
    if (GetU64(&data[8]) != static_cast<std::uint64_t>(st.st_dev) ||
        GetU64(&data[16]) != static_cast<std::uint64_t>(st.st_ino) ||
        keep != static_cast<std::uint64_t>(n) - kCopyHeader)
      continue;
    const auto oldSize = static_cast<off_t>(GetU64(&data[24]));
    if (const int put = PutBack(fd, std::span<const unsigned char>(data).subspan(kCopyHeader), oldSize)) return put;
    (void)unlink(copy.c_str());  // the list is whole again
    return 0;
  }
  return kCutOffSave;
}

int ReplaceAtomically(int old, const struct stat& oldStat, const fs::path& target, std::span<const unsigned char> bytes,
                      bool& inPlace) {
  if (oldStat.st_nlink > 1) {
    inPlace = true;
    return EMLINK;
  }
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = TempPrefix(target);
  RemoveStaleTemps(dir, prefix);
  std::string tmp = (dir / (prefix + "XXXXXX")).string();
  Fd fd(mkostemp(tmp.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    inPlace = errno == EACCES || errno == EPERM;
    return errno;
  }
  if (fchown(fd.get(), oldStat.st_uid, oldStat.st_gid) != 0) {
    (void)unlink(tmp.c_str());  // ours, just made: nothing else can hold that name
    inPlace = true;
    return EPERM;
  }
  int err = fchmod(fd.get(), oldStat.st_mode & 07777) == 0 ? 0 : errno;
  // A list whose access control list the new file cannot take is rewritten in place.
  if (err == 0 && (err = CopyAccessList(old, fd.get())) != 0) inPlace = true;
  const auto size = static_cast<off_t>(bytes.size());
  if (err == 0) err = WriteAt(fd.get(), bytes.data(), bytes.size(), 0);
  if (err == 0 && oldStat.st_size > size && ftruncate(fd.get(), oldStat.st_size) != 0) err = errno;
  if (err == 0 && oldStat.st_size > size) err = CopyTail(old, fd.get(), size, oldStat.st_size);
  if (err == 0 && fsync(fd.get()) != 0) err = errno;
  if (const int closed = fd.Close(); err == 0) err = closed;
  if (err == 0 && rename(tmp.c_str(), target.c_str()) != 0) {
    err = errno;
    // A list that is a mount point of its own (a single file bind-mounted
    // into a container, say) cannot be renamed over, but can be rewritten.
    inPlace = err == EBUSY || err == EXDEV;
  }
  if (err != 0) {
    (void)unlink(tmp.c_str());  // it may already be gone; either way nothing of it stays
    return err;
  }
  // The rename is on disk once the folder is; a folder that cannot be synced
  // (some file systems refuse) still holds the new list.
  Fd dirFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.get() >= 0) (void)fsync(dirFd.get());
  return 0;
}

}  // namespace words
