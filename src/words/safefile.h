// SPDX-License-Identifier: MIT
// Safe file handling for the word list file and the tools: descriptors that
// close themselves, opens that take regular files only, locks, the links a
// file may be reached through, reads and writes that report every error, and
// the atomic and in-place replace of a file's contents.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace words {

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

// Opens the list at `path` (flags as for open) and locks it (LOCK_SH or
// LOCK_EX), waiting a few seconds at most for another program's lock
// (kListLocked); it goes through symbolic links, but not through one another
// user planted in a sticky folder everyone may write (kForeignLink).
// `target` gets the file opened, `st` its fstat; err: 0 or the error.
Fd OpenList(const std::string& path, int flags, int lock, int& err, struct stat& st, std::filesystem::path& target);

// Whether `entry` (a link, or a file about to be written; `st` its lstat or
// fstat) may be used, by the rule the kernel applies in a sticky folder that
// everyone may write (/tmp, say) when it protects links and files there
// (fs.protected_symlinks, fs.protected_regular), applied whatever those
// settings: only when it is the player's own or the folder owner's, never
// one another user planted there. In a folder that cannot be looked at, not.
bool MayUse(const std::filesystem::path& entry, const struct stat& st);

// Follows the symbolic links on the way to `path` (folders too) as OpenList
// does, by the rule for sticky folders everyone may write; `target` gets the
// path they lead to. 0 or the error: kForeignLink for a link another user
// planted there, ELOOP past 40 links.
int ResolveLinks(const std::string& path, std::filesystem::path& target);

// Reads up to `want` bytes at `offset`; the count read, or -errno.
ssize_t ReadAt(int fd, unsigned char* data, std::size_t want, off_t offset);
// Writes all `size` bytes at `offset`; 0 or the error (ENOSPC when the disk
// takes no more). WriteAt and Sync count against the fault InjectWriteFault puts in.
int WriteAt(int fd, const unsigned char* data, std::size_t size, off_t offset);
// Syncs the file's data to disk; 0 or the error.
int Sync(int fd);

// Writes `bytes`, then what the old file (`old`, `oldStat`) holds beyond them,
// to a new temporary file beside target, and renames it over target. Where
// no new file can stand for the old one (`inPlace` set), the caller rewrites
// the list in place: the folder takes no new file, the list has more names
// than one (hard links, which a rename would part), or the new file cannot
// have the list's owner and group (a list another user shares with us), or
// the list is a mount point.
int ReplaceAtomically(int old, const struct stat& oldStat, const std::filesystem::path& target,
                      std::span<const unsigned char> bytes, bool& inPlace);

// A new file `target` written whole or not at all: PrepareNewFile writes
// `bytes` to a temporary file beside it (its name made as a save's is) and
// flushes it, `tmp` getting its name; CommitNewFile renames it to `target`;
// DiscardNewFile removes it. 0 or the error.
int PrepareNewFile(const std::filesystem::path& target, std::span<const unsigned char> bytes, std::string& tmp);
int CommitNewFile(const std::string& tmp, const std::filesystem::path& target);
void DiscardNewFile(const std::string& tmp);

// Truncates the file to `size`; 0 or the error. Counts against the fault
// InjectWriteFault puts in, as WriteAt and Sync do.
int Truncate(int fd, off_t size);

// Rewrites the locked list `fd` (`st`) in place, carrying its own way back:
// the new bytes go first past the end of both the old file and the new one,
// with a trailer naming where they are, how long and their checksum, all
// flushed; only then is the front rewritten (marked, the body, the count
// last, each flushed) and the file cut to its length. The result is byte for
// byte the plain rewrite's: the new bytes, then the old ones beyond them. A
// fault before the front is touched puts the file back as it was; one after
// it leaves the new list to be finished by whoever opens the file next.
int RewriteInPlace(int fd, const struct stat& st, std::span<const unsigned char> bytes);

// What a rewrite in place that was cut off left in the list `fd` (`st`).
struct CutOff {
  enum class State {
    kNone,     // no rewrite was cut off (or the trailer is stale: the list was saved since)
    kFinish,   // the new list it carries is whole: it goes to the front
    kCutOnly,  // the front is the new list already: only the cut to the length is left
    kUndo,     // it was cut off before the new list was whole: the front is the old list
    kDamaged,  // the front is marked and the new list it carries is damaged
  };
  State state = State::kNone;
  std::vector<unsigned char> image;  // the new list (kFinish, kCutOnly)
  off_t cutTo = 0;                   // the file's length once put right
};
// Looks for what a cut-off rewrite left, reading only. 0 or the error.
int InspectCutOff(int fd, const struct stat& st, CutOff& found);
// Puts right what InspectCutOff found, in the list `fd` open for writing and
// locked exclusively. 0 or the error (the file then still reads as meant).
int PutRight(int fd, const CutOff& found);

// Puts back the list that a rewrite of an earlier version marked, from the
// copy of the old list it kept beside the list or in the player's state
// folder: `fd` is the list, open for writing and locked exclusively (`st`,
// at `target`), marked. A copy is taken only when it is a regular file of
// the player's or of the list's owner and was made of this very file; of two
// the newer is taken (the other was left by a rewrite killed after it was
// whole, before it could remove its copy). Every copy of the list is removed
// once it is back. 0 or the error: kCutOffSave when there is no such copy.
int RestoreFromOldCopy(int fd, const struct stat& st, const std::filesystem::path& target);

}  // namespace words
