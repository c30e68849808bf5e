// SPDX-License-Identifier: MIT
// Safe file handling: every open, read, lock and write of a shared file
// works on regular files only, under an advisory lock (flock) on the file
// itself, through the links the sticky-folder rule lets it follow.
#include "safefile/safefile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

namespace safefile {

namespace {

namespace fs = std::filesystem;

// The fault the tests put into the writes of a save: the `at`-th write,
// copy, sync or truncate from now fails as `kind` says, and the `times` - 1
// after it. 0: none.
struct InjectedFault {
  int at = 0;
  WriteFault kind = WriteFault::kKill;
  int times = 1;
};
InjectedFault Fault;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// How many times an open starts again when the file it locked is no longer
// the one the path names (another program saved or rotated it meanwhile).
constexpr int kOpenTries = 100;

}  // namespace

bool MayUse(const fs::path& entry, const struct stat& st) {
  const fs::path dir = FolderOf(entry);
  struct stat folder {};
  if (stat(dir.c_str(), &folder) != 0) return false;  // a folder we cannot see: not used
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  if ((folder.st_mode & kShared) != kShared) return true;
  return st.st_uid == geteuid() || st.st_uid == folder.st_uid;
}

// The links are followed part by part as the kernel does, so that MayUse
// sees every link on the way, and a link whose target is missing names that
// target and stays a link.
int ResolveLinks(const std::string& path, fs::path& target) {
  const fs::path whole(path);
  std::deque<fs::path> rest(whole.begin(), whole.end());
  fs::path done;  // the parts gone through, none of them a link
  for (int links = 0; !rest.empty();) {
    const fs::path part = std::move(rest.front());
    rest.pop_front();
    const fs::path next = done / part;
    struct stat st {};
    // A part that is missing or no link: the open reports what is wrong.
    if (part == "/" || part.empty() || lstat(next.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      done = next;
      continue;
    }
    if (++links > 40) return ELOOP;  // as the system's own limit
    if (!MayUse(next, st)) return kForeign;
    std::error_code ec;
    const fs::path to = fs::read_symlink(next, ec);
    if (ec) return ec.value();
    if (to.is_absolute()) done.clear();
    rest.insert(rest.begin(), to.begin(), to.end());
  }
  target = done;
  return 0;
}

namespace {

// Counts a write, copy, sync or truncate against the fault the tests put
// in: the fault when this call is to take it, else nothing.
std::optional<WriteFault> TakeFault() {
  if (Fault.at == 0 || --Fault.at != 0) return std::nullopt;
  if (--Fault.times > 0) Fault.at = 1;
  return Fault.kind;
}

// The error a failing call gives under the fault put in.
int FaultError(WriteFault kind) { return kind == WriteFault::kNoSpace ? ENOSPC : EIO; }

// What a call that writes `size` bytes does under `fault`: a write of a
// sector or more that fails is torn first (half its bytes stored: a disk
// never tears a smaller one), then the process is killed or the call fails;
// a short write stores half and goes on, as the caller's loop does after a
// write cut short by a full disk or a signal. `tear(n)` stores the first n
// bytes. 0, or the error the call gives.
template <typename Tear>
int UnderFault(std::optional<WriteFault> fault, std::size_t size, bool& cutShort, Tear tear) {
  constexpr std::size_t kSector = 512;
  cutShort = fault == WriteFault::kShortWrite && size >= 2;
  if (!fault || *fault == WriteFault::kShortWrite) return 0;
  if (size >= kSector) tear(size / 2);
  if (*fault == WriteFault::kKill) (void)raise(SIGKILL);
  return FaultError(*fault);
}

// A sync or a truncate under the fault put in: killed, or failing; a short
// write changes nothing there. 0 or the error.
int NoWriteUnderFault() {
  const std::optional<WriteFault> fault = TakeFault();
  if (!fault || *fault == WriteFault::kShortWrite) return 0;
  if (*fault == WriteFault::kKill) (void)raise(SIGKILL);
  return FaultError(*fault);
}

// open(2) of `path`, but where `flags` ask to create the file, one that is
// there is opened without O_CREAT: in a sticky folder everyone may write, the
// kernel may refuse O_CREAT on another user's file even where it could be
// written (fs.protected_regular), so a list shared there could not be saved.
// A missing file is then only created (O_EXCL); one put there meanwhile is
// opened as it is. Only with O_NOFOLLOW, where O_EXCL changes nothing else (a
// dangling link is refused either way).
int OpenCreatingOnlyWhenMissing(const char* path, int flags) {
  if ((flags & O_CREAT) == 0 || (flags & O_NOFOLLOW) == 0) return open(path, flags, 0666);
  constexpr int kTries = 10;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const int fd = open(path, flags & ~O_CREAT);
    if (fd >= 0 || errno != ENOENT) return fd;
    const int made = open(path, flags | O_EXCL, 0666);
    if (made >= 0 || errno != EEXIST) return made;
  }
  errno = EAGAIN;  // the file kept coming and going
  return -1;
}

}  // namespace

Fd OpenRegular(const std::string& path, int flags, int& err, struct stat& st, bool follow) {
  if ((follow ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) == 0 && !S_ISREG(st.st_mode) &&
      !S_ISLNK(st.st_mode)) {
    err = kNotRegularFile;
    return Fd();
  }
  Fd fd(
      OpenCreatingOnlyWhenMissing(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW)));
  if (fd.get() < 0) {
    err = errno;
    return Fd();
  }
  if (fstat(fd.get(), &st) != 0) {
    err = errno;
    return Fd();
  }
  if (!S_ISREG(st.st_mode)) {
    err = kNotRegularFile;
    return Fd();
  }
  err = 0;
  return fd;
}

Fd OpenToRead(const std::string& path, int& err) {
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  struct stat st {};
  err = fd.get() < 0 ? errno : fstat(fd.get(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  return err == 0 ? std::move(fd) : Fd();
}

Fd OpenLocked(const std::string& path, const Opening& how, int& err, struct stat& st, fs::path& target) {
  for (int attempt = 0; attempt < kOpenTries; ++attempt) {
    if ((err = ResolveLinks(path, target)) != 0) return Fd();
    // The last part is opened without following a link: one put there since
    // the links were resolved is looked at again.
    Fd fd = OpenRegular(target.string(), how.flags, err, st, false);
    if (err == ELOOP) continue;
    if (err != 0) return Fd();
    // The file written is judged in the folder it is in, wherever the links led.
    if (how.ownFileOnly && (how.flags & O_CREAT) != 0 && !MayUse(target, st)) {
      err = kForeign;
      return Fd();
    }
    if (const int locked = Lock(fd.get(), how.lock, how.waitMs); locked != 0 && !NoLocksHere(locked)) {
      err = locked;  // EINTR: a signal that ends the program
      return Fd();
    }
    struct stat now {};
    if (lstat(target.c_str(), &now) == 0 && SameFile(now, st)) {
      if (fstat(fd.get(), &st) != 0) {
        err = errno;
        return Fd();
      }
      return fd;
    }
  }
  err = EAGAIN;  // the file kept changing under us
  return Fd();
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

int SyncFolder(const fs::path& file) {
  if (const int err = NoWriteUnderFault()) return err;
  const fs::path folder = FolderOf(file);
  Fd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return errno;
  if (fsync(dir.get()) != 0 && errno != EINVAL) return errno;
  return 0;
}

ssize_t ReadAt(int fd, unsigned char* data, std::size_t want, off_t offset) {
  std::size_t got = 0;
  while (got < want) {
    const ssize_t n = pread(fd, data + got, want - got, offset + static_cast<off_t>(got));
    if (n < 0) return -errno;  // EINTR included: see GoOnSignalsHeldBack
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

int Sync(int fd) {
  if (const int err = NoWriteUnderFault()) return err;
#if ZORPS_HAVE_FDATASYNC
  return fdatasync(fd) == 0 ? 0 : errno;
#else
  return fsync(fd) == 0 ? 0 : errno;  // the data and all the metadata, a little more than needed
#endif
}

int SyncAll(int fd) {
  if (const int err = NoWriteUnderFault()) return err;
  return fsync(fd) == 0 ? 0 : errno;
}

int Truncate(int fd, off_t size) {
  if (const int err = NoWriteUnderFault()) return err;
  return ftruncate(fd, size) == 0 ? 0 : errno;
}

namespace {

// Writes all `size` bytes at `offset`, the first pwrite no more than `first`
// of them; 0 or the error.
int WriteAll(int fd, const unsigned char* data, std::size_t size, off_t offset, std::size_t first) {
  for (std::size_t most = first; size > 0; most = size) {
    const ssize_t n = pwrite(fd, data, std::min(size, most), offset);
    if (n < 0) return errno;  // EINTR included: see GoOnSignalsHeldBack
    if (n == 0) return ENOSPC;
    data += n;
    offset += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

int WriteAt(int fd, const unsigned char* data, std::size_t size, off_t offset) {
  bool cutShort = false;
  if (const int err =
          UnderFault(TakeFault(), size, cutShort, [&](std::size_t n) { (void)WriteAll(fd, data, n, offset, n); }))
    return err;
  return WriteAll(fd, data, size, offset, cutShort ? size / 2 : size);
}

namespace {

// Copies up to `want` bytes at `from` of `in` to the same offset of `out`:
// by copy_file_range where the kernel has it between these files (`plain`
// false), else by a read and a write. The count copied (0 at the end of
// `in`), or -errno.
ssize_t CopyChunk(int in, int out, off_t from, std::size_t want, bool& plain, std::vector<unsigned char>& buffer) {
#if ZORPS_HAVE_COPY_FILE_RANGE
  if (!plain) {
    off_t inOff = from, outOff = from;
    const ssize_t n = copy_file_range(in, &inOff, out, &outOff, want, 0);
    if (n >= 0) return n;
    if (errno != ENOSYS && errno != EXDEV && errno != EINVAL && errno != EOPNOTSUPP) return -errno;
    plain = true;
  }
#else
  plain = true;                       // a read and a write, where the system has no copy_file_range
#endif
  buffer.resize(std::min<std::size_t>(want, std::size_t{1} << 16));
  const ssize_t n = ReadAt(in, buffer.data(), buffer.size(), from);
  if (n <= 0) return n;
  if (const int err = WriteAll(out, buffer.data(), static_cast<std::size_t>(n), from, buffer.size())) return -err;
  return n;
}

}  // namespace

int CopyRange(int in, int out, off_t from, off_t to) {
  constexpr off_t kChunk = off_t{1} << 20;
  bool plain = false, cutShort = false;
  std::vector<unsigned char> buffer;
  const auto copy = [&](off_t start, off_t end) {
    for (off_t at = start; at < end;) {
      const ssize_t n = CopyChunk(in, out, at, static_cast<std::size_t>(std::min(end - at, kChunk)), plain, buffer);
      if (n < 0) return static_cast<int>(-n);
      if (n == 0) return 0;  // `in` is shorter than it was: nothing more to copy
      at += n;
    }
    return 0;
  };
  const auto size = static_cast<std::size_t>(std::max<off_t>(to - from, 0));
  if (const int err = UnderFault(TakeFault(), size, cutShort,
                                 [&](std::size_t n) { (void)copy(from, from + static_cast<off_t>(n)); }))
    return err;
  // A short copy stores half, then the rest, as the loop would after a copy cut short.
  const off_t half = cutShort ? from + static_cast<off_t>(size / 2) : from;
  if (const int err = copy(from, half)) return err;
  return copy(half, to);
}

void InjectWriteFault(int at, WriteFault kind, int times) { Fault = {at, kind, times}; }

bool WriteFaultLeft() { return Fault.at != 0; }

}  // namespace safefile
