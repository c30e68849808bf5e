// SPDX-License-Identifier: MIT
// The history file on disk: appended one whole line at a time under an
// advisory lock (flock, taken as for the word list by safefile::OpenLocked),
// moved aside whole past its size limit, read back under a shared lock. Only
// regular files are opened, so a FIFO, a device or a folder in its place is
// told, never written or waited on.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <utility>

#include "history/history.h"
#include "safefile/safefile.h"
#include "words/words.h"

namespace history {

namespace {

namespace fs = std::filesystem;

// An append waits this long at most for another program's lock (a writer
// holds it for microseconds, a reader while it reads the files, a few
// milliseconds at most; longer means a stopped program), so the game is never
// held up.
constexpr int kAppendWaitMs = 300;
constexpr int kReadWaitMs = 2000;
// The most tries to find the file the path names after another program moved it aside.
constexpr int kOpenTries = 20;
// A read takes a file in pieces of this size; a line longer than kLongestLine
// (a game's line takes under 200 bytes) is not a game, and is skipped
// without being kept.
constexpr std::size_t kPiece = std::size_t{64} * 1024;
constexpr std::size_t kLongestLine = 4096;
// The most tries to lock the day's lock file that the path still names.
constexpr int kLockTries = 20;
// The permissions that let others than the player at a file, or write in a folder.
constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

std::string Reason(int error) { return safefile::Reason(error, safefile::Subject::kHistory); }

// The run's failure to tell: kept until FailureToTell gives it out, once.
struct Telling {
  std::string pending;
  bool told = false;
};
Telling Untold;

using safefile::Fd;
using safefile::SyncFolder;

// Opens the history file at `path` (creating it with O_CREAT in `flags`) and
// locks it, as every shared file is (safefile::OpenLocked): every link on the
// way, the file's own too, is followed only when its owner may decide where
// the history goes, and a file made for the history is the player's own, and
// only the player's to open (0600: no other user can hold its lock).
// `target` gets the path the links lead to. `err` is 0 or why not; ENOENT
// for a missing file opened without O_CREAT.
Fd OpenHistory(const std::string& path, int flags, int lock, int waitMs, int& err, struct stat& st, fs::path& target) {
  const mode_t mask = umask(0);
  umask(mask | kOthersBits);  // the game has one thread: nothing else creates a file meanwhile
  Fd fd = safefile::OpenLocked(path, {.flags = flags, .lock = lock, .waitMs = waitMs, .ownFileOnly = true}, err, st,
                               target);
  umask(mask);
  return fd;
}

// Appends `text` after the file's `size` bytes; a write that fails takes
// back whatever went in (the file cut to `size`), so no torn line is left
// behind. Every writer holds the lock, so nothing comes in between. 0 or
// the error.
int WriteWhole(int fd, const std::string& text, off_t size) {
  const int err = safefile::WriteAt(fd, reinterpret_cast<const unsigned char*>(text.data()), text.size(), size);
  // Should the cut fail too, the torn line left is skipped by every reader
  // and ended by the next append; the write's failure is what is told.
  if (err != 0) (void)safefile::Truncate(fd, size);
  return err;
}

// Takes back the `length` bytes appended after `size` once their flush
// failed with `err`, so that a game told not recorded is not in the file
// either: under the lock again (it went before the flush), and only while
// nothing came after them, so no other game's line goes with them. Gives
// `err`; or 0 when another game's line came after and a second flush puts
// both on the disk (the line cannot be taken out alone).
int TakeBack(int fd, off_t size, std::size_t length, int err) {
  if (const int locked = safefile::Lock(fd, LOCK_EX, kAppendWaitMs); locked != 0 && !safefile::NoLocksHere(locked))
    return err;  // the line stays, as after a kill: the failure is what is told
  struct stat now {};
  if (fstat(fd, &now) != 0) return err;
  if (now.st_size != size + static_cast<off_t>(length)) return safefile::Sync(fd) == 0 ? 0 : err;
  if (safefile::Truncate(fd, size) == 0) (void)safefile::Sync(fd);  // a cut not on the disk only brings the line back
  return err;
}

// Reads the first `size` bytes of a file already open, in pieces, giving
// every whole line (without its line end) to `line`. A last line without its
// line end is counted torn; a line too long to be a game is given as "\x01"
// (never a game) without being kept.
int ReadLines(int fd, off_t size, int& torn, const std::function<void(std::string_view)>& line) {
  std::string buffer(kPiece, '\0');
  std::string carry;      // the start of a line that goes on in the next piece
  bool skipping = false;  // inside a line too long to keep
  off_t at = 0;
  while (at < size) {
    const ssize_t n = pread(fd, buffer.data(), std::min<off_t>(kPiece, size - at), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;  // cut short meanwhile: what is there is read
    at += n;
    std::string_view piece(buffer.data(), static_cast<std::size_t>(n));
    for (;;) {
      const auto nl = piece.find('\n');
      if (nl == std::string_view::npos) {
        if (!skipping && carry.size() + piece.size() > kLongestLine) {
          skipping = true;
          carry.clear();
        }
        if (!skipping) carry.append(piece);
        break;
      }
      if (skipping) {
        line("\x01");
        skipping = false;
      } else if (carry.empty()) {
        line(piece.substr(0, nl));
      } else {
        carry.append(piece.substr(0, nl));
        line(carry.size() > kLongestLine ? std::string_view("\x01") : std::string_view(carry));
        carry.clear();
      }
      piece.remove_prefix(nl + 1);
    }
  }
  if (skipping || !carry.empty()) ++torn;  // the write that would have ended it never finished
  return 0;
}

}  // namespace

std::string PathBeside(const std::string& listPath) {
  const fs::path folder = fs::path(listPath).parent_path();
  return folder.empty() ? kFileName : (folder / kFileName).string();
}

std::string HistoryPath() { return PathBeside(words::FileName()); }

std::string LockPath(const std::string& path) {
  fs::path lock(path);
  lock.replace_filename(fs::path(path).stem().string() + ".LCK");
  return lock.string();
}

std::string RotatedPath(const std::string& path) {
  // ZHISTORY.TSV gives ZHISTORY.1.TSV; another history its own name the same way.
  const fs::path p(path);
  fs::path rotated = p;
  rotated.replace_filename(p.stem().string() + ".1" + p.extension().string());
  return rotated.string();
}

int RecordStart(const Game& game) {
  Game start = game;
  start.outcome = Outcome::Started;
  start.points = 0;
  start.clues.clear();
  return AppendGame(HistoryPath(), start);
}

int AppendGame(const std::string& path, const Game& game) {
  const std::string line = FormatLine(game);
  // Only a line that reads back as this game goes in: a secret word from a
  // list holding tabs or line ends must not split or forge lines.
  if (!ParseLine(std::string_view(line).substr(0, line.size() - 1))) return safefile::kNotALine;
  for (int attempt = 0; attempt < kOpenTries; ++attempt) {
    int err = 0;
    struct stat st {};
    fs::path target;
    Fd fd = OpenHistory(path, O_RDWR | O_APPEND | O_CREAT, LOCK_EX, kAppendWaitMs, err, st, target);
    if (err != 0) return err;
    if (st.st_size > kRotateBytes && st.st_nlink == 1) {
      // The whole file goes aside under its lock, where the links lead (a
      // link's own rename would leave the file behind, for the next append
      // to start a history of this folder's own), replacing the older
      // rotated one; the next try starts a new file (or finds one another
      // game began).
      if (rename(target.c_str(), RotatedPath(target.string()).c_str()) != 0) return errno;
      if (const int synced = SyncFolder(target); synced != 0) return synced;
      continue;
    }
    std::string text;
    if (st.st_size == 0) {
      text = std::string(kHeader) + "\n";
    } else {
      // A line left torn by a game killed mid-write is ended first, so this
      // one stays whole.
      char last = '\n';
      if (pread(fd.get(), &last, 1, st.st_size - 1) != 1) return errno ? errno : EIO;
      if (last != '\n') text = '\n';
    }
    text += line;
    if (const int written = WriteWhole(fd.get(), text, st.st_size); written != 0) return written;
    // The line is in the file for every reader and writer now: the lock goes
    // before the sync, so another game's append never waits on this disk.
    safefile::Unlock(fd.get());
    // On the disk before the game goes on: a crash now loses no game. A
    // flush that fails takes the line back.
    int synced = safefile::Sync(fd.get());
    if (synced == EINVAL) synced = 0;                               // a file that cannot be synced
    if (synced == 0 && st.st_size == 0) synced = SyncFolder(path);  // a new file's name too
    if (synced != 0) return TakeBack(fd.get(), st.st_size, text.size(), synced);
    return fd.Close();
  }
  return EAGAIN;
}

Scan ScanHistory(const std::string& path, const std::function<void(const Game&)>& each) {
  Scan scan;
  struct stat st {};
  fs::path target;
  Fd fd = OpenHistory(path, O_RDONLY, LOCK_SH, kReadWaitMs, scan.error, st, target);
  if (scan.error == ENOENT) scan.error = 0;  // no history yet (the rotated file may still hold some)
  if (scan.error != 0) return scan;
  if (target.empty()) target = path;
  // The rotated file is opened while the lock on the file keeps a rotation
  // out; then both sizes are known and the lock goes. What lies below those
  // sizes never changes: lines are only appended (a failed append cuts back
  // only its own bytes), and a rotation renames a file whole.
  struct stat rst {};
  fs::path rotatedTarget;
  Fd rotated =
      OpenHistory(RotatedPath(target.string()), O_RDONLY, LOCK_SH, kReadWaitMs, scan.error, rst, rotatedTarget);
  if (scan.error == ENOENT) scan.error = 0;
  if (scan.error != 0) {
    scan.inRotated = true;
    return scan;
  }
  if (rotated.get() >= 0) safefile::Unlock(rotated.get());
  if (fd.get() >= 0) safefile::Unlock(fd.get());
  GameLines reader;
  Pairing pairing;
  const auto line = [&](std::string_view text) {
    if (reader.Take(text)) pairing.Give(reader.Last(), each);
  };
  if (rotated.get() >= 0 && (scan.error = ReadLines(rotated.get(), rst.st_size, scan.torn, line)) != 0) {
    scan.inRotated = true;
    return scan;
  }
  if (fd.get() >= 0 && (scan.error = ReadLines(fd.get(), st.st_size, scan.torn, line)) != 0) return scan;
  pairing.Flush(each);
  scan.malformed = reader.malformed;
  return scan;
}

GamesRead ReadHistory(const std::string& path) {
  GamesRead read;
  const Scan scan = ScanHistory(path, [&read](const Game& g) { read.games.push_back(g); });
  read.torn = scan.torn;
  read.malformed = scan.malformed;
  read.error = scan.error;
  read.inRotated = scan.inRotated;
  if (read.error != 0) read.games.clear();
  return read;
}

namespace {

// Whether only the player (or root) may write in the folder at `folder`:
// else another user could put a lock file of their own in place of the
// player's.
bool OnlyThePlayerWrites(const fs::path& folder) {
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) return false;
  return (st.st_uid == geteuid() || st.st_uid == 0) && (st.st_mode & kOthersWrite) == 0;
}

// Why the lock file open at `fd` is not the player's alone, or "".
std::string NotOwnLock(const struct stat& st) {
  if (st.st_uid != geteuid()) return "belongs to another user";
  if ((st.st_mode & kOthersBits) != 0) return "can be opened by others than you (chmod 600 ends that)";
  return {};
}

}  // namespace

int DailyLock::Take(const std::string& path, bool readOnly) {
  refusal_.clear();
  inLockFile_ = false;
  int err = 0;
  struct stat st {};
  fs::path target;
  {
    Fd history = OpenHistory(path, readOnly ? O_RDONLY : O_RDWR | O_CREAT, readOnly ? LOCK_SH : LOCK_EX,
                             readOnly ? kReadWaitMs : kAppendWaitMs, err, st, target);
    if (readOnly && err == ENOENT) return 0;  // no history: no day's game anywhere
    if (err != 0) return err;
  }  // that lock was for the open: it goes with the descriptor
  const std::string lockPath = LockPath(target.string());
  if (!readOnly && !OnlyThePlayerWrites(safefile::FolderOf(target))) {
    refusal_ = "its folder can be written by others than you (chmod go-w ends that)";
    return kForeign;
  }
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    struct stat lst {};
    const bool there = lstat(lockPath.c_str(), &lst) == 0;
    inLockFile_ = true;  // from here on an error is the lock file's
    if (!there && errno != ENOENT) return errno;
    if (readOnly && !there) return 0;  // no day's game ever locked it
    if (there && S_ISLNK(lst.st_mode)) {
      refusal_ = "it is a symbolic link, not a lock file";
      return kForeign;
    }
    Fd lock = safefile::OpenLockFile(lockPath, readOnly, err, st);
    if (err == ELOOP) continue;                       // a link put there meanwhile: looked at again
    if (err == safefile::kLocked) return kDailyBusy;  // this very game holds it
    if (err != 0) return err;
    if (refusal_ = NotOwnLock(st); !refusal_.empty()) return kForeign;
    safefile::WholeLock taken;
    if (const int locked = taken.Take(std::move(lock), readOnly); locked != 0 || readOnly)
      return locked == safefile::kLocked ? kDailyBusy : locked;
    // Locked: the path must still name it, else a second game would lock another file.
    struct stat now {};
    if (lstat(lockPath.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) continue;
    lock_ = std::move(taken);  // a second Take replaces the first
    inLockFile_ = false;
    return 0;
  }
  return EAGAIN;
}

std::string ReasonText(int error) { return Reason(error); }

void RecordGame(const Game& game) {
  const int err = AppendGame(HistoryPath(), game);
  if (err != 0 && !Untold.told && Untold.pending.empty())
    Untold.pending = "Game not recorded in " + std::string(kFileName) + ": " + Reason(err);
}

void ForgetFailures() { Untold = Telling{}; }

std::string FailureToTell() {
  if (Untold.told || Untold.pending.empty()) return {};
  Untold.told = true;
  return std::exchange(Untold.pending, {});
}

}  // namespace history
