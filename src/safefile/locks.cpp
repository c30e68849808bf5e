// SPDX-License-Identifier: MIT
// The locks of the shared files: the wait for another program's flock, and
// the whole-file lock of a lock file, each by the calls the system has.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "safefile/safefile.h"

namespace safefile {

namespace {

// How often a wait for another program's lock tries again.
constexpr int kLockTryMs = 10;

LockWaitNotice Notice = nullptr;  // SetLockWaitNotice

// Sleeps one try's pause with the signals of `sleeping` held and the others
// let in; 0, or EINTR when a signal came. ppoll sets the mask and sleeps in
// one step. Without it, an ending signal already waiting ends the sleep
// before it starts, and the mask is set around poll: one that comes in the
// few instructions between the two is handled at once but sleeps through,
// so that wait ends at its limit instead (the game ends after it all the
// same, its handler having noted the signal).
int SleepLettingSignalsIn(const sigset_t& sleeping) {
#if ZORPS_HAVE_PPOLL
  const timespec pause{0, kLockTryMs * 1000000L};
  return ppoll(nullptr, 0, &pause, &sleeping) < 0 ? errno : 0;
#else
  // The signals that end the game; any other is held back or not ours.
  constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  sigset_t pending;
  if (sigpending(&pending) == 0)
    for (const int sig : kEnding)
      if (sigismember(&pending, sig) == 1 && sigismember(&sleeping, sig) == 0) return EINTR;
  sigset_t held;
  (void)sigprocmask(SIG_SETMASK, &sleeping, &held);  // fails only for a bad argument
  const int rc = poll(nullptr, 0, kLockTryMs);
  const int err = rc < 0 ? errno : 0;
  (void)sigprocmask(SIG_SETMASK, &held, nullptr);
  return err;
#endif
}

}  // namespace

void SetLockWaitNotice(LockWaitNotice notice) { Notice = notice; }

// Signals are let in only while it sleeps, so that one arriving between two
// tries is not taken by its handler unseen; the signals after which the game
// goes on stay held meanwhile (GoOnSignalsHeldBack), so only one that ends
// the game ends the wait. A wait of seconds is for a program that is stopped
// (Ctrl+Z, SIGSTOP) or hung, and the player is then told instead of facing a
// frozen screen.
int Lock(int fd, int lock, int waitMs) {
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
    if (waited == 0 && Notice != nullptr) Notice();
    if ((result = SleepLettingSignalsIn(sleeping)) != 0) break;  // EINTR: see GoOnSignalsHeldBack
  }
  (void)sigprocmask(SIG_SETMASK, &old, nullptr);  // as above
  return result;
}

void Unlock(int fd) { (void)flock(fd, LOCK_UN); }

bool NoLocksHere(int err) { return err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL; }

namespace {

#if !ZORPS_HAVE_OFD_LOCKS
// The files this process holds a record lock on, each with the descriptors
// of it opened since: closing one would drop the lock, so they stay open
// until it goes. A child forked meanwhile holds none of them: record locks
// are not inherited, so each names the process that took it.
struct HeldFile {
  pid_t holder;
  dev_t dev;
  ino_t ino;
  std::vector<Fd> kept;
};
std::vector<HeldFile> HeldHere;

std::vector<HeldFile>::iterator FindHeld(dev_t dev, ino_t ino) {
  const pid_t self = getpid();
  return std::find_if(HeldHere.begin(), HeldHere.end(),
                      [&](const HeldFile& h) { return h.holder == self && h.dev == dev && h.ino == ino; });
}
#endif

// The lock's request: a write lock from the first byte to the end, always.
struct flock WholeFile() {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  return whole;
}

#if ZORPS_HAVE_OFD_LOCKS
constexpr int kGetLock = F_OFD_GETLK;
constexpr int kSetLock = F_OFD_SETLK;
#else
constexpr int kGetLock = F_GETLK;
constexpr int kSetLock = F_SETLK;
#endif

}  // namespace

Fd OpenLockFile(const std::string& path, bool readOnly, int& err, struct stat& st) {
  constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;
  const mode_t mask = umask(0);
  umask(mask | kOthersBits);
  Fd fd = OpenRegular(path, readOnly ? O_RDONLY : O_RDWR | O_CREAT, err, st, false);
  umask(mask);
#if !ZORPS_HAVE_OFD_LOCKS
  if (const auto held = FindHeld(st.st_dev, st.st_ino); fd.get() >= 0 && held != HeldHere.end()) {
    held->kept.push_back(std::move(fd));
    err = kLocked;
    return Fd();
  }
#endif
  return fd;
}

WholeLock::WholeLock(WholeLock&& other) noexcept
    : fd_(std::move(other.fd_)), dev_(std::exchange(other.dev_, 0)), ino_(std::exchange(other.ino_, 0)) {}

WholeLock& WholeLock::operator=(WholeLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::move(other.fd_);
    dev_ = std::exchange(other.dev_, 0);
    ino_ = std::exchange(other.ino_, 0);
  }
  return *this;
}

int WholeLock::Take(Fd fd, bool look) {
  Release();
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return errno;
#if !ZORPS_HAVE_OFD_LOCKS
  // Held here already: a record lock would not see it, and closing `fd` would drop it.
  if (const auto held = FindHeld(st.st_dev, st.st_ino); held != HeldHere.end()) {
    held->kept.push_back(std::move(fd));
    return kLocked;
  }
#endif
  struct flock whole = WholeFile();
  if (look) {
    if (fcntl(fd.get(), kGetLock, &whole) != 0) return NoLocksHere(errno) ? 0 : errno;
    return whole.l_type == F_UNLCK ? 0 : kLocked;
  }
  if (fcntl(fd.get(), kSetLock, &whole) != 0) {
    if (errno == EAGAIN || errno == EACCES) return kLocked;
    return NoLocksHere(errno) ? 0 : errno;
  }
  fd_ = std::move(fd);
  dev_ = st.st_dev;
  ino_ = st.st_ino;
#if !ZORPS_HAVE_OFD_LOCKS
  HeldHere.push_back({getpid(), dev_, ino_, {}});
#endif
  return 0;
}

void WholeLock::Release() {
  if (fd_.get() < 0) return;
  // The lock goes with the descriptor (a record lock with any of the file's:
  // the ones kept meanwhile close after it).
  (void)fd_.Close();
#if !ZORPS_HAVE_OFD_LOCKS
  if (const auto held = FindHeld(dev_, ino_); held != HeldHere.end()) HeldHere.erase(held);
#endif
}

}  // namespace safefile
