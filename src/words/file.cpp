// The word list file: reading it by the reader rules, and saving it so that
// nothing is lost whatever the file, the disk or a second program does.
//
// Every open, read, lock and write here works on regular files only and under
// an advisory lock (flock) on the list itself: shared for a load, exclusive
// for a save, which reads the list again under its lock and merges this run's
// changes into it when another program saved it meanwhile. A save writes a
// temporary file beside the list and renames it over it; where no new file can
// stand for the list (the folder takes no new file, the list has hard links or
// another owner, or is a mount point), it rewrites the list in place.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "console/colours.h"
#include "console/console.h"
#include "console/keywait.h"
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
  // A fault the tests put into the writes of a save: at the `at`-th write or
  // sync from now, the first half of the bytes are written (of a write of a
  // sector or more: a disk never tears a smaller one) and then the process is
  // killed (`kill`) or the call fails with EIO. 0: none.
  struct {
    int at = 0;
    bool kill = false;
  } fault;
};
FileState F;

// Holds back the signals after which the game goes on (a resize, and SIGCONT
// after Ctrl+Z and fg, which repaint) while a file operation runs. The game's
// other caught signals (Ctrl+C, SIGTERM, SIGHUP, SIGQUIT) end it, and are
// installed without SA_RESTART, so an interrupted call (EINTR) here always
// means the player wants out: every loop below gives way to it instead of
// retrying. A signal held back meanwhile is handled as soon as the mask is
// restored (SIGCONT still lets a stopped game go on at once).
class GoOnSignalsHeldBack {
 public:
  GoOnSignalsHeldBack() {
    sigset_t goOn;
    sigemptyset(&goOn);
    sigaddset(&goOn, SIGWINCH);
    sigaddset(&goOn, SIGCONT);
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

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Opens path only when it is a regular file: a FIFO would block the open or
// never end, a device could be harmed or never end. A path that already
// names something else is refused before it is opened; the open does not
// block (O_NONBLOCK, which regular files ignore) and never makes a terminal
// the controlling one, and fstat checks what was opened. With `follow` false
// a symbolic link as the last part of path is not followed (ELOOP).
Fd OpenRegular(const std::string& path, int flags, int& err, struct stat& st, bool follow = true) {
  if ((follow ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) == 0 && !S_ISREG(st.st_mode) &&
      !S_ISLNK(st.st_mode)) {
    err = kNotRegularFile;
    return Fd();
  }
  Fd fd(open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW), 0666));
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

// How long a load or a save waits for another program's lock, and how often
// it tries. A save holds the lock for milliseconds; a lock held longer
// belongs to a program that is stopped (Ctrl+Z, SIGSTOP) or hung, and the
// player is told instead of facing a frozen screen.
constexpr int kLockWaitMs = 10000;
constexpr int kLockTryMs = 20;

// A list file larger than this (about 10,000 words) counts as large: its load
// shows its progress row before it reads.
constexpr off_t kLargeListBytes = 32 * 1024;

// Locks fd (LOCK_SH or LOCK_EX), waiting at most kLockWaitMs; 0 or the
// error: kListLocked after the wait, EINTR when a signal ends the wait.
// Signals are let in only while it sleeps (ppoll), so that one arriving
// between two tries is not taken by its handler unseen.
int LockWithin(int fd, int lock) {
  sigset_t all, old;
  sigfillset(&all);
  (void)sigprocmask(SIG_BLOCK, &all, &old);  // fails only for a bad argument
  int result = 0;
  for (int waited = 0;; waited += kLockTryMs) {
    if (flock(fd, lock | LOCK_NB) == 0) break;
    result = errno;
    if (result != EWOULDBLOCK) break;
    result = kListLocked;
    if (waited >= kLockWaitMs) break;
    // The wait may take seconds: the progress text on the screen is shown first.
    if (waited == 0) console::Flush();
    const timespec pause{0, kLockTryMs * 1000000L};
    if (ppoll(nullptr, 0, &pause, &old) < 0) {
      result = errno;  // EINTR: see GoOnSignalsHeldBack
      break;
    }
    result = 0;
  }
  (void)sigprocmask(SIG_SETMASK, &old, nullptr);  // as above
  return result;
}

// Opens path as OpenRegular does, not following a link as its last part,
// and locks it (LOCK_SH or LOCK_EX). A save renames a new file over the list
// while it holds the lock, so whoever waited may then hold the lock of a file
// that is no longer the list: it opens the list again until the file it
// locked is the one the path names.
Fd OpenLocked(const std::string& path, int flags, int lock, int& err, struct stat& st) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    Fd fd = OpenRegular(path, flags, err, st, false);
    if (err != 0) return Fd();
    if (const int locked = LockWithin(fd.get(), lock); locked != 0) {
      // File systems without locks (some network and FUSE ones) are used
      // unlocked, as they were before there were locks.
      if (locked != ENOLCK && locked != EOPNOTSUPP && locked != ENOSYS) {
        err = locked;  // EINTR: a signal that ends the program
        return Fd();
      }
    }
    struct stat now{};
    if (lstat(path.c_str(), &now) == 0 && SameFile(now, st)) {
      if (fstat(fd.get(), &st) != 0) {
        err = errno;
        return Fd();
      }
      return fd;
    }
  }
  err = EAGAIN;  // the list kept changing under us
  return Fd();
}

// Whether the link at `link` (its lstat `st`) may be followed, by the rule the
// kernel applies when it protects links (fs.protected_symlinks), applied here
// whatever that setting: a link in a sticky folder that everyone may write
// (/tmp, say) is followed only when it is the player's own or the folder
// owner's, never one another user planted there.
bool MayFollow(const fs::path& link, const struct stat& st) {
  const fs::path dir = link.has_parent_path() ? link.parent_path() : fs::path(".");
  struct stat folder{};
  if (stat(dir.c_str(), &folder) != 0) return false;  // a folder we cannot see: not followed
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  if ((folder.st_mode & kShared) != kShared) return true;
  return st.st_uid == geteuid() || st.st_uid == folder.st_uid;
}

// The file the list's path names: through symbolic links (a link to a link
// too), the file they point to, followed link by link, so that a link whose
// target is missing names that target and stays a link. 0 or the error:
// kForeignLink for a link MayFollow refuses.
int ResolveList(const std::string& path, fs::path& target) {
  target = path;
  for (int links = 0;; ++links) {
    struct stat st{};
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;  // the open reports what is wrong
    if (links == 40) return ELOOP;  // as the system's own limit
    if (!MayFollow(target, st)) return kForeignLink;
    std::error_code ec;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) return ec.value();
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
}

// Opens and locks the list at `path` as OpenLocked does, through the links
// ResolveList follows; `target` gets the file opened. The last part is
// opened without following a link, so a link put there after the links were
// resolved is not followed: the links are resolved again.
Fd OpenList(const std::string& path, int flags, int lock, int& err, struct stat& st, fs::path& target) {
  constexpr int kTries = 10;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if ((err = ResolveList(path, target)) != 0) return Fd();
    Fd fd = OpenLocked(target.string(), flags, lock, err, st);
    if (err != ELOOP) return fd;
  }
  return Fd();
}

// Reads up to `want` bytes at `offset`; the count read, or -errno.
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

// Counts a write or a sync against the fault the tests put in; true when this
// one is to fail, after half of `size` bytes were written at `offset`.
bool FaultHere(int fd, const unsigned char* data, std::size_t size, off_t offset) {
  constexpr std::size_t kSector = 512;
  if (F.fault.at == 0 || --F.fault.at != 0) return false;
  if (size >= kSector) (void)!pwrite(fd, data, size / 2, offset);  // the short write before the failure
  if (F.fault.kill) (void)raise(SIGKILL);
  return true;
}

int Sync(int fd) {
  if (FaultHere(fd, nullptr, 0, 0)) return EIO;
  return fdatasync(fd) == 0 ? 0 : errno;
}

int WriteAt(int fd, const unsigned char* data, std::size_t size, off_t offset) {
  if (FaultHere(fd, data, size, offset)) return EIO;
  while (size > 0) {
    const ssize_t n = pwrite(fd, data, size, offset);
    if (n < 0) return errno;  // EINTR included: see GoOnSignalsHeldBack
    if (n == 0) return ENOSPC;
    data += n;
    offset += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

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

// Reads the file's words into `out` by the reader rules, reading no further
// than MaxListBytes; `fileSize` is the size of the whole file, of which
// `bytes` may be only the start.
void Decode(std::span<const unsigned char> bytes, std::size_t fileSize, FileImage& image, std::vector<Word>& out) {
  image.size = fileSize;
  const auto byte = [&](std::size_t i) -> unsigned { return i < bytes.size() ? bytes[i] : 0u; };
  image.count = static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(0) | (byte(1) << 8)));
  image.used = std::min<std::size_t>(2, bytes.size());
  out.clear();
  if (image.count < 0) {
    // The mark of a rewrite in place that was cut off: a load puts the old list back.
    image.error = image.count == kRewriteMark ? "a save in place was cut off" : "the word count is negative";
    return;
  }
  const auto count = static_cast<std::size_t>(image.count);
  const std::size_t limit = MaxListBytes(image.count);
  if (bytes.size() > limit) bytes = bytes.first(limit);
  out.reserve(count + kSpareRoom);
  const auto endsEarly = [&] {
    if (fileSize > limit)
      image.error = "the words are spread over more than " + std::to_string(limit) +
                    " bytes (more empty groups than words)";
    else
      image.error = "the file ends before word " + std::to_string(out.size() + 1) + " of " + std::to_string(count);
  };
  std::size_t pos = 2;
  while (out.size() < count) {
    if (pos + 3 > bytes.size()) return endsEarly();
    const std::size_t n = bytes[pos];
    const unsigned char first = bytes[pos + 1], second = bytes[pos + 2];
    image.groupSizes.push_back(static_cast<int>(n));
    pos += 3;
    const std::size_t take = std::min(n, count - out.size());
    if (pos + 3 * take > bytes.size()) {
      for (; pos + 3 <= bytes.size(); pos += 3) out.push_back(Word{first, second, bytes[pos], bytes[pos + 1], bytes[pos + 2]});
      return endsEarly();
    }
    for (std::size_t k = 0; k < take; ++k, pos += 3) out.push_back(Word{first, second, bytes[pos], bytes[pos + 1], bytes[pos + 2]});
    image.used = pos;
  }
  image.used = std::max(image.used, pos);
  image.ok = true;
}

// The list part of a file's bytes: its count and the groups the reader rules read.
std::span<const unsigned char> ListPart(const std::vector<unsigned char>& bytes, const FileImage& image) {
  return std::span<const unsigned char>(bytes).first(std::min(image.used, bytes.size()));
}

// The first bytes of a list being rewritten in place: kRewriteMark as its count.
constexpr unsigned char kMarkBytes[2] = {0x00, 0x80};

bool Marked(std::span<const unsigned char> bytes) {
  return bytes.size() >= 2 && bytes[0] == kMarkBytes[0] && bytes[1] == kMarkBytes[1];
}

int RestoreMarked(int fd, const struct stat& st, const fs::path& target);  // below, with the rewrite

// Reads a list file under a shared lock into `file`; `create` makes a missing
// one, empty (the game's load). `bytes` gets the list part of what was read.
// Both keep the storage they come with, so a load reuses the last one's.
// With `restore`, a list that a cut-off rewrite marked is first put back
// from the copy of it kept meanwhile (F.restored tells), under an exclusive
// lock; with no copy it is a read failure.
void ReadList(const std::string& path, bool create, ListFile& file, std::vector<unsigned char>& bytes,
              bool restore = false) {
  const GoOnSignalsHeldBack held;
  struct stat st{};
  fs::path target;
  Fd fd = OpenList(path, O_RDONLY | (create ? O_CREAT : 0), LOCK_SH, file.error, st, target);
  // A file in a folder that takes no new file still loads.
  if (create && (file.error == EACCES || file.error == EROFS || file.error == EPERM))
    fd = OpenList(path, O_RDONLY, LOCK_SH, file.error, st, target);
  if (file.error != 0) return;
  file.error = ReadListBytes(fd.get(), st.st_size, bytes);
  if (file.error != 0) return;
  if (restore && Marked(bytes)) {
    fd = Fd();  // its shared lock would keep the exclusive one waiting
    fd = OpenList(path, O_RDWR, LOCK_EX, file.error, st, target);
    if (file.error != 0) return;
    file.error = ReadListBytes(fd.get(), st.st_size, bytes);
    if (file.error == 0 && Marked(bytes)) {  // still: no one else put it back meanwhile
      file.error = RestoreMarked(fd.get(), st, target);
      if (file.error == 0 && fstat(fd.get(), &st) != 0) file.error = errno;
      if (file.error == 0) file.error = ReadListBytes(fd.get(), st.st_size, bytes);
      F.restored = file.error == 0;
    }
    if (file.error != 0) return;
  }
  Decode(bytes, static_cast<std::size_t>(st.st_size), file.image, file.image.words);
  bytes.resize(ListPart(bytes, file.image).size());
}

// Loads the list at F.name into the store; the ListFile tells what failed.
// It decodes into the store's own storage and reads into that of the bytes
// last seen, which it replaces, so loading again allocates nothing.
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

// --- Saving ---------------------------------------------------------------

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
  return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

// Removes the temporary files that saves of the same list left when they were
// killed. It runs under the list's exclusive lock, which every save holds
// while its temporary file exists, so no file it meets is still being written.
void RemoveStaleTemps(const fs::path& dir, const std::string& prefix) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;  // a folder we cannot list keeps its old files; the save goes on
  while (const dirent* e = readdir(d)) {
    if (!IsTempName(e->d_name, prefix)) continue;
    struct stat st{};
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
      if (n < 0 && (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP)) plain = true;
      else if (n < 0) return errno;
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
  return dir / ("." + target.filename().string() + ".before-rewrite");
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
  const fs::path folder = base / "zorps";
  if (make) {
    std::error_code ec;
    fs::create_directories(base, ec);  // one that cannot be made fails the lstat below
    (void)mkdir(folder.c_str(), 0700);  // it may be there already
  }
  // Only a real folder of the player's own holds copies.
  struct stat st{};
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
  struct stat st{};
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

// Rewrites the locked list `fd` (`st`) in place from its first byte, marked
// and with a copy of what it overwrites kept meanwhile: room for the new
// bytes is reserved first, so a full disk fails before anything is
// overwritten; the bytes beyond the new ones stay as they are. A write that
// fails puts the old bytes back at once; if that fails too, the mark and the
// copy stay for the next load.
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

// Puts back the list a cut-off rewrite marked: `fd` is the list, opened for
// writing and locked exclusively (`st`, at `target`), marked. The copy is
// taken only when it is a regular file of the player's or of the list's
// owner and was made of this very file. Of two (beside the list and in the
// state folder, when the folder took files at one save and not at another)
// the newer is taken: the other was left by a rewrite killed after it was
// whole, before it could remove its copy. 0 or the error: kCutOffSave when
// there is no such copy.
int RestoreMarked(int fd, const struct stat& st, const fs::path& target) {
  const fs::path folder = StateFolder(false);
  std::vector<fs::path> copies = {CopyBeside(target)};
  if (!folder.empty()) copies.push_back(CopyInState(folder, target, st));
  const auto modified = [](const fs::path& p) {
    struct stat cs{};
    return lstat(p.c_str(), &cs) == 0 ? std::pair(cs.st_mtim.tv_sec, cs.st_mtim.tv_nsec) : std::pair(time_t{0}, 0L);
  };
  std::stable_sort(copies.begin(), copies.end(), [&](const fs::path& a, const fs::path& b) {
    return modified(a) > modified(b);
  });
  for (const fs::path& copy : copies) {
    struct stat cs{};
    int err = 0;
    Fd in = OpenRegular(copy.string(), O_RDONLY, err, cs, false);
    if (err != 0 || (cs.st_uid != geteuid() && cs.st_uid != st.st_uid)) continue;
    constexpr off_t kLargestCopy = off_t{1} << 24;  // far more than any list; a larger file is no copy of ours
    if (cs.st_size > kLargestCopy) continue;
    std::vector<unsigned char> data(static_cast<std::size_t>(cs.st_size));
    const ssize_t n = ReadAt(in.get(), data.data(), data.size(), 0);
    if (n < static_cast<ssize_t>(kCopyHeader) || !std::equal(std::begin(kCopyMagic), std::end(kCopyMagic), data.begin()))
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

// Writes `bytes`, then what the old file (`old`, `oldStat`) holds beyond them,
// to a new temporary file beside target, and renames it over target. Where
// no new file can stand for the old one (`inPlace` set), the caller rewrites
// the list in place: the folder takes no new file, the list has more names
// than one (hard links, which a rename would part), or the new file cannot
// have the list's owner and group (a list another user shares with us), or
// the list is a mount point.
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
  struct stat st{};
  int err = 0;
  Fd fd = OpenList(path, O_RDWR | O_CREAT, LOCK_EX, err, st, target);
  if (err != 0) return err;
  Current current;
  if ((err = ReadListBytes(fd.get(), st.st_size, current.bytes)) != 0) return err;
  // Another program's rewrite was cut off: its list is put back first, and
  // merged with as usual. Without a copy the list is unreadable, and this
  // run's list replaces it.
  if (Marked(current.bytes) && RestoreMarked(fd.get(), st, target) == 0) {
    if (fstat(fd.get(), &st) != 0) return errno;
    if ((err = ReadListBytes(fd.get(), st.st_size, current.bytes)) != 0) return err;
  }
  Decode(current.bytes, static_cast<std::size_t>(st.st_size), current.image, current.image.words);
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
  const auto& deleted = internal::DeletedWords();
  merged.clear();
  for (const Word& w : theirs.words)
    if (!deleted.count(w)) merged.push_back(w);
  std::stable_sort(merged.begin(), merged.end(), WordLess);
  const std::size_t kept = merged.size();
  for (const Word& w : internal::AddedWords())
    if (!std::binary_search(merged.begin(), merged.begin() + static_cast<long>(kept), w, WordLess)) merged.push_back(w);
  std::inplace_merge(merged.begin(), merged.begin() + static_cast<long>(kept), merged.end(), WordLess);
  const Word last = MakeWord("ZZZZZ");
  while (!merged.empty() && WordLess(last, merged.back())) merged.pop_back();
  return merged.size() > static_cast<std::size_t>(kMaxWords) ? kListFull : 0;
}

std::string SaveFailure(int err) { return "Could not save " + fs::path(F.name).filename().string() + ": " + Reason(err); }

int SaveCore(bool showDots) {
  const std::span<const Word> sorted = internal::SortAndDropDeleted([showDots] {
    if (showDots) console::PutText(".");
  });
  // The writes end in an fsync, which a slow disk can make long: the save's
  // text and dots are shown first.
  if (showDots) console::Flush();
  // The list is sorted in memory now, whatever happens to the file below.
  std::vector<Word> merged;
  bool didMerge = false;
  std::vector<unsigned char> written;
  const int err = SaveLocked(F.name, [&](const Current& current, std::vector<unsigned char>& bytes) {
    // Another program changed a list that reads well: merge. A list that is
    // gone, empty or unreadable gets this run's whole list.
    didMerge = F.seen && current.image.ok && current.image.size > 0 &&
               !std::ranges::equal(ListPart(current.bytes, current.image), *F.seen);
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

}  // namespace

namespace internal {
void ForgetFile() { F.seen.reset(); }
}  // namespace internal

void InjectWriteFault(int at, bool kill) { F.fault = {at, kill}; }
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

FileImage ReadImage(std::span<const unsigned char> bytes) {
  FileImage image;
  Decode(bytes, bytes.size(), image, image.words);
  return image;
}

std::vector<unsigned char> EncodeList(std::span<const Word> sorted) {
  const int count = static_cast<int>(sorted.size());
  std::vector<unsigned char> out;
  out.reserve(2 + 6 * sorted.size());
  out.push_back(static_cast<unsigned char>(count & 0xFF));
  out.push_back(static_cast<unsigned char>((count >> 8) & 0xFF));
  int start = 1;
  auto at = [&](int p) -> const Word& { return sorted[static_cast<std::size_t>(p - 1)]; };
  while (start <= count) {
    const unsigned char a = at(start)[0], b = at(start)[1];
    int end = start;
    while (end < count && end < start + 30 && at(end + 1)[0] == a && at(end + 1)[1] == b) ++end;
    out.push_back(static_cast<unsigned char>(end - start + 1));
    out.push_back(a);
    out.push_back(b);
    for (int e = start; e <= end; ++e) out.insert(out.end(), at(e).begin() + 2, at(e).end());
    start = end + 1;
  }
  return out;
}

FileBytes ReadWholeFile(const std::string& path) {
  FileBytes result;
  struct stat st{};
  Fd fd = OpenRegular(path, O_RDONLY, result.error, st);
  if (result.error != 0) return result;
  std::size_t have = 0;
  for (;;) {
    result.bytes.resize(std::max<std::size_t>(have + 65536, static_cast<std::size_t>(st.st_size) + 1));
    const ssize_t n = ReadAt(fd.get(), result.bytes.data() + have, result.bytes.size() - have, static_cast<off_t>(have));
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

std::string WriteFileSafely(const std::string& path, std::span<const unsigned char> bytes) {
  const int err = SaveLocked(path, [&](const Current&, std::vector<unsigned char>& out) {
    out.assign(bytes.begin(), bytes.end());
    return 0;
  });
  return err == 0 ? std::string() : "Could not save " + fs::path(path).filename().string() + ": " + Reason(err);
}

ListFile ReadListFile(const std::string& path) {
  ListFile file;
  std::vector<unsigned char> bytes;
  ReadList(path, false, file, bytes);
  return file;
}

void LoadWordList() {
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::PutLine();
  console::PutText("  One moment please...");
  // A large list may take a while to read (a slow or network disk): its
  // progress row is shown first. A small one is read at once, and the row
  // goes out with the menu, sending nothing more.
  if (struct stat st{}; stat(F.name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kLargeListBytes)
    console::Flush();
  const ListFile file = LoadInto(true);
  // The row shows the count once it is known, before the words are read.
  if (file.error == 0 && file.image.count >= 0) {
    console::PutText("reading");
    console::PutNumber(file.image.count);
    console::PutLine("words from ZWORDS.ZOR");
  }
  if (F.restored) {
    console::PutLine();
    console::PutLine("The last save of ZWORDS.ZOR was cut off: the list before it is back.");
    console::PutText("Press a key.");
    console::WaitForKey();
  }
  if (file.error != 0 || !file.image.ok) {
    internal::Clear();
    // A signal that ends the game (Ctrl+C during a wait for another
    // program's lock) cut the load short: the list itself may be fine.
    if (file.error == EINTR) console::StopIfInterrupted();
    console::ClearScreen();
    for (std::string_view line : kReadFailureLines) console::PutLine(line);
    throw ReadFailure{file.error != 0 ? Reason(file.error) : file.image.error};
  }
}

std::string LoadWordListQuietly() {
  const ListFile file = LoadInto(false);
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

void SaveWordList() {
  if (!ListChanged()) return;
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  console::PutText("Sorting and saving new word list ");
  const int err = SaveCore(true);
  if (err == 0) return;
  // A signal that ends the game cut the wait for the lock short: the game's
  // last save follows, with this text on the screen and no key to wait for.
  if (err == EINTR) console::StopIfInterrupted();
  console::PutLine();
  console::PutLine();
  // Always the same name on the screen, as the load's messages: the reason
  // is short enough that the line is never cut.
  console::PutText("Could not save ZWORDS.ZOR: " + Reason(err) + ". Press a key.");
  console::WaitForKey();
}

std::string SaveWordListQuietly() {
  if (!ListChanged()) return {};
  const int err = SaveCore(false);
  return err == 0 ? std::string() : SaveFailure(err);
}

}  // namespace words
