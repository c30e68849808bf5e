// SPDX-License-Identifier: MIT
// The safe-file layer every shared file goes through (the word list, the
// history, the tools' files): descriptors that close themselves, opens that
// take regular files only, the one open-and-lock of a shared file, the links
// a file may be reached through, and reads and writes that report every
// error. Errors are as errors.h gives them.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>

#include "safefile/errors.h"

namespace safefile {

// Holds back the signals after which the game goes on (a resize, Ctrl+Z's
// SIGTSTP, which ncurses catches, and SIGCONT after fg, which repaint) while
// a file operation runs: Ctrl+Z then stops the game once it is done. The game's
// other caught signals (Ctrl+C, SIGTERM, SIGHUP, SIGQUIT) end it, and are
// installed without SA_RESTART, so an interrupted call (EINTR) in the file
// code always means the player wants out: every loop there gives way to it
// instead of retrying. A signal held back meanwhile is handled as soon as the mask is
// restored (SIGCONT still lets a stopped game go on at once).
class GoOnSignalsHeldBack {
 public:
  GoOnSignalsHeldBack() {
    sigset_t goOn;
    sigemptyset(&goOn);
    sigaddset(&goOn, SIGWINCH);
    sigaddset(&goOn, SIGCONT);
    sigaddset(&goOn, SIGTSTP);
    (void)sigprocmask(SIG_BLOCK, &goOn, &old_);  // fails only for a bad argument
  }
  ~GoOnSignalsHeldBack() { (void)sigprocmask(SIG_SETMASK, &old_, nullptr); }  // as above
  GoOnSignalsHeldBack(const GoOnSignalsHeldBack&) = delete;
  GoOnSignalsHeldBack& operator=(const GoOnSignalsHeldBack&) = delete;

 private:
  sigset_t old_{};
};

// Called once when a wait for another program's lock begins, before it
// waits: the wait may take seconds, so whoever draws the screen sends what it
// should show first. The layer knows nothing of a screen: the game's screen
// code sets it (words/listscreen.cpp); without one a wait tells no one.
using LockWaitNotice = void (*)();
void SetLockWaitNotice(LockWaitNotice notice);

// An open file descriptor, closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  // Closing after a read or a failed write can report nothing of use.
  ~Fd() {
    if (fd_ >= 0) (void)close(fd_);
  }
  int get() const { return fd_; }
  // Closes now; 0 or the error (a write may only fail at close on some file systems).
  int Close() {
    const int rc = close(std::exchange(fd_, -1));
    return rc == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Opens path only when it is a regular file: a FIFO would block the open or
// never end, a device could be harmed or never end. A path that already
// names something else is refused before it is opened; the open does not
// block (O_NONBLOCK, which regular files ignore) and never makes a terminal
// the controlling one, and fstat checks what was opened. With `follow` false
// a symbolic link as the last part of path is not followed (ELOOP).
Fd OpenRegular(const std::string& path, int flags, int& err, struct stat& st, bool follow = true);

// Opens path for reading whatever it is but a folder (EISDIR): a pipe or a
// device too, as a reader of text takes them (the open waits for a pipe's
// writer). err: 0 or the error.
Fd OpenToRead(const std::string& path, int& err);

// How OpenLocked opens and locks a shared file.
struct Opening {
  int flags = O_RDONLY;  // as for open(2); O_CREAT makes a missing file
  int lock = LOCK_SH;    // LOCK_SH or LOCK_EX
  int waitMs = 0;        // the longest wait for another program's lock, then kLocked
  // With O_CREAT, a file that another user put in a sticky folder everyone
  // may write is refused (kForeign), as the kernel's fs.protected_regular
  // would: for a file that is the player's own (the history). A word list
  // may be shared that way.
  bool ownFileOnly = false;
};

// Opens the shared file at `path` and locks it, the one way every shared
// file is opened: through the symbolic links on the way as ResolveLinks
// follows them (kForeign for one another user planted), the file they lead
// to (`target`) opened as OpenRegular does without following a link, then
// locked. The wait for another program's lock ends after `how.waitMs` ms
// (kLocked) or at a signal (EINTR: see GoOnSignalsHeldBack); a file system
// without locks (some network and FUSE ones) is used unlocked. A save or a
// rotation renames a file over the path while it holds the lock, so once the
// lock is taken the path must still name the file locked: else it starts
// again (EAGAIN when the file kept changing). `st` gets the file's fstat
// once locked. err: 0 or the error (ENOENT for a missing file opened
// without O_CREAT).
Fd OpenLocked(const std::string& path, const Opening& how, int& err, struct stat& st, std::filesystem::path& target);

// Whether `entry` (a link, or a file about to be written; `st` its lstat or
// fstat) may be used, by the rule the kernel applies in a sticky folder that
// everyone may write (/tmp, say) when it protects links and files there
// (fs.protected_symlinks, fs.protected_regular), applied whatever those
// settings: only when it is the player's own or the folder owner's, never
// one another user planted there. In a folder that cannot be looked at, not.
bool MayUse(const std::filesystem::path& entry, const struct stat& st);

// Follows the symbolic links on the way to `path` (folders too), by the rule
// for sticky folders everyone may write; `target` gets the path they lead
// to. 0 or the error: kForeign for a link another user planted there, ELOOP
// past 40 links.
int ResolveLinks(const std::string& path, std::filesystem::path& target);

// The folder a file's path names it in: its parent, or "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);

// Reads up to `want` bytes at `offset`; the count read, or -errno.
ssize_t ReadAt(int fd, unsigned char* data, std::size_t want, off_t offset);

// Every write, truncate and flush of a shared file goes through the calls
// below, and each counts against the fault InjectWriteFault puts in, so a
// test reaches every one of them. Each gives 0 or the error.
//
// Writes all `size` bytes at `offset` (ENOSPC when the disk takes no more).
int WriteAt(int fd, const unsigned char* data, std::size_t size, off_t offset);
// Copies the bytes [from, to) of `in` to the same offsets of `out` (by
// copy_file_range where the kernel has it); a shorter `in` ends the copy.
int CopyRange(int in, int out, off_t from, off_t to);
// Truncates the file to `size`.
int Truncate(int fd, off_t size);
// Flushes the file's data to disk, and of its metadata what reading the data
// back needs (its size): fdatasync.
int Sync(int fd);
// Flushes the file's data and all its metadata (owner, mode, access control
// list): fsync, for a new file that is to stand for an old one.
int SyncAll(int fd);
// Flushes the folder holding `file`, so that a new or renamed entry in it
// survives a crash as the file's own data does. A folder that cannot be
// synced (EINVAL, on some file systems) is none.
int SyncFolder(const std::filesystem::path& file);

// Locks `fd` (flock: LOCK_SH or LOCK_EX) as OpenLocked does, waiting at most
// `waitMs`: 0 or the error (kLocked after the wait, EINTR at a signal).
int Lock(int fd, int lock, int waitMs);
// Lets go of the lock Lock took, before the descriptor closes. An unlock
// cannot fail in a way that loses what was written: its result is not kept.
void Unlock(int fd);
// The lock file of a lock held for as long as a program runs (the day's
// game's), opened as OpenRegular opens without following a link: read-only,
// or read and write and, when missing, made the player's alone (mode 0600)
// from the start. err and st as for OpenRegular; kLocked for a file this
// process holds a WholeLock on (see there).
Fd OpenLockFile(const std::string& path, bool readOnly, int& err, struct stat& st);
// The write lock on the whole of a lock file (the day's game's), held for as
// long as this holds it, without waiting. Where the system has open file
// description locks it takes one; elsewhere a record lock (fcntl F_SETLK),
// whose rules are a process's: two of them in one process never conflict,
// and closing any descriptor of the file drops them all. So this keeps the
// descriptor it locked for as long as it holds the lock, and OpenLockFile
// answers kLocked for a file this process holds locked, keeping the
// descriptor it opened until that lock goes.
class WholeLock {
 public:
  WholeLock() = default;
  WholeLock(WholeLock&& other) noexcept;
  WholeLock& operator=(WholeLock&& other) noexcept;
  WholeLock(const WholeLock&) = delete;
  WholeLock& operator=(const WholeLock&) = delete;
  ~WholeLock() { Release(); }
  // Takes the lock on the file open at `fd`, keeping `fd`; with `look` only
  // looks whether another holds it, and keeps nothing. 0, kLocked when
  // another holds it, or the error; a file system without those locks
  // leaves the file unlocked (0).
  int Take(Fd fd, bool look);
  // Lets the lock go, if one is held.
  void Release();

 private:
  Fd fd_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

// Whether a lock failed only because the file system has no locks of that
// kind (some network and FUSE ones; EINVAL is how fcntl's open file
// description locks say so): the file is then used unlocked, as files were
// before there were locks.
bool NoLocksHere(int err);

}  // namespace safefile
