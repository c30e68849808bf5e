// SPDX-License-Identifier: MIT
// Safe file handling: every open, read, lock and write of a shared file
// works on regular files only, under an advisory lock (flock) on the file
// itself, through the links the sticky-folder rule lets it follow.
#include "safefile/safefile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>

#include "console/console.h"

namespace safefile {

namespace {

namespace fs = std::filesystem;

// The fault the tests put into the writes of a save: the `at`-th write, sync
// or truncate from now fails as `kind` says. 0: none.
struct InjectedFault {
  int at = 0;
  WriteFault kind = WriteFault::kKill;
};
InjectedFault Fault;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// How often a wait for another program's lock tries again, and how many
// times an open starts again when the file it locked is no longer the one
// the path names (another program saved or rotated it meanwhile).
constexpr int kLockTryMs = 10;
constexpr int kOpenTries = 100;

// Locks fd (LOCK_SH or LOCK_EX), waiting at most `waitMs`; 0 or the error:
// kLocked after the wait, EINTR when a signal ends the wait. Signals are let
// in only while it sleeps (ppoll), so that one arriving between two tries is
// not taken by its handler unseen; the signals after which the game goes on
// stay held meanwhile (GoOnSignalsHeldBack), so only one that ends the game
// ends the wait. A wait of seconds is for a program that is stopped
// (Ctrl+Z, SIGSTOP) or hung, and the player is then told instead of facing a
// frozen screen.
int LockWithin(int fd, int lock, int waitMs) {
  sigset_t all, old;
  sigfillset(&all);
  (void)sigprocmask(SIG_BLOCK, &all, &old);  // fails only for a bad argument
  sigset_t sleeping = old;
  for (const int goOn : {SIGWINCH, SIGCONT, SIGTSTP}) sigaddset(&sleeping, goOn);
  int result = 0;
  for (int waited = 0;; waited += kLockTryMs) {
    if (flock(fd, lock | LOCK_NB) == 0) break;
    result = errno;
    if (result != EWOULDBLOCK) break;
    result = kLocked;
    if (waited >= waitMs) break;
    // The wait may take seconds: what the screen should show is shown first.
    if (waited == 0) console::Flush();
    const timespec pause{0, kLockTryMs * 1000000L};
    if (ppoll(nullptr, 0, &pause, &sleeping) < 0) {
      result = errno;  // EINTR: see GoOnSignalsHeldBack
      break;
    }
    result = 0;
  }
  (void)sigprocmask(SIG_SETMASK, &old, nullptr);  // as above
  return result;
}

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

// Counts a write, sync or truncate against the fault the tests put in; true
// when this one is to fail, after half of `size` bytes were written at
// `offset` (of a write of a sector or more: a disk never tears a smaller
// one). A short write is no failure: the caller writes the rest.
bool FaultHere(int fd, const unsigned char* data, std::size_t size, off_t offset) {
  constexpr std::size_t kSector = 512;
  if (Fault.at == 0 || --Fault.at != 0) return false;
  if (Fault.kind == WriteFault::kShortWrite) return false;
  if (size >= kSector) (void)!pwrite(fd, data, size / 2, offset);  // the torn write before the failure
  if (Fault.kind == WriteFault::kKill) (void)raise(SIGKILL);
  return true;
}

// The error a failing call gives under the fault put in.
int FaultError() { return Fault.kind == WriteFault::kNoSpace ? ENOSPC : EIO; }

// Whether the write now starting is the short one the tests put in: it then
// writes only half its bytes, as a write cut short by a full disk or a
// signal does, and the caller must write the rest.
bool ShortHere(std::size_t size) {
  if (Fault.at != 1 || Fault.kind != WriteFault::kShortWrite || size < 2) return false;
  Fault.at = 0;
  return true;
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
    if (const int locked = LockWithin(fd.get(), how.lock, how.waitMs); locked != 0 && !NoLocksHere(locked)) {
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

bool NoLocksHere(int err) { return err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL; }

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

int SyncFolder(const fs::path& file) {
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
  if (FaultHere(fd, nullptr, 0, 0)) return FaultError();
  return fdatasync(fd) == 0 ? 0 : errno;
}

int Truncate(int fd, off_t size) {
  if (FaultHere(fd, nullptr, 0, 0)) return FaultError();
  return ftruncate(fd, size) == 0 ? 0 : errno;
}

int WriteAt(int fd, const unsigned char* data, std::size_t size, off_t offset) {
  bool cutShort = ShortHere(size);
  if (FaultHere(fd, data, size, offset)) return FaultError();
  while (size > 0) {
    const ssize_t n = pwrite(fd, data, cutShort ? size / 2 : size, offset);
    cutShort = false;
    if (n < 0) return errno;  // EINTR included: see GoOnSignalsHeldBack
    if (n == 0) return ENOSPC;
    data += n;
    offset += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

void InjectWriteFault(int at, WriteFault kind) { Fault = {at, kind}; }

}  // namespace safefile
