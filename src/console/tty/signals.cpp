// SPDX-License-Identifier: MIT
#include "console/tty/signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>

namespace terminal {
namespace {

// The signals the session catches: each ends the game in order (the word list
// saved, the terminal given back), except SIGWINCH, which repaints, and
// SIGCONT, after which the keypad goes back into application mode and the
// size is taken again (it may have changed while the game was stopped).
constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGCONT};
constexpr int kCaughtCount = sizeof kCaught / sizeof kCaught[0];
// The signals the game's own writes raise: a file grown past the size limit
// (ulimit -f) and a closed pipe. Left at their default they would kill the game
// with the terminal still raw; ignored, the write fails and the save says so.
constexpr int kIgnored[] = {SIGXFSZ, SIGPIPE};
constexpr int kIgnoredCount = sizeof kIgnored / sizeof kIgnored[0];
// The signals of a crash (or sent as if one): nothing can be saved then, but
// the terminal is given back before the signal takes its course, so the
// player's shell is not left raw on the alternate screen.
constexpr int kCrash[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kCrashCount = sizeof kCrash / sizeof kCrash[0];
// Room for the terminal's strings that undo the game's modes.
constexpr std::size_t kRestoreRoom = 256;

// What the handlers and the session share, in one place.
struct State {
  // Touched by the signal handler, so only flags and a descriptor.
  volatile sig_atomic_t caughtSignal = 0;  // first ending signal caught, 0 for none
  volatile sig_atomic_t resized = 0;       // the window changed size since the last look
  volatile sig_atomic_t resumed = 0;       // the game came back from Ctrl+Z since the last look
  int wakePipe[2] = {-1, -1};              // a handler writes a byte here to end a wait

  bool handlersInstalled = false;                                           // kCaught and kIgnored are ours until close
  std::array<struct sigaction, kCaughtCount + kIgnoredCount> oldActions{};  // what they were before

  // What a crash puts back, set before the game changes the terminal's modes.
  bool crashArmed = false;
  int terminalFd = -1;
  struct termios shellModes {};
  std::array<char, kRestoreRoom> restore{};  // the strings that undo the screen's modes
  std::size_t restoreLength = 0;
  std::array<struct sigaction, kCrashCount> crashActions{};  // what they were before

  // What Ctrl+Z gives back and takes again, set while the game holds the terminal.
  bool suspendArmed = false;
  std::array<char, kRestoreRoom> retake{};  // the strings that set the screen's modes again
  std::size_t retakeLength = 0;
  struct sigaction suspendAction {};  // SIGTSTP's action before
};

State Shared;

// Wakes the driver's wait (a handler may call it).
void Wake() {
  if (Shared.wakePipe[1] >= 0) {
    const char b = 0;
    (void)!write(Shared.wakePipe[1], &b, 1);  // a full pipe already holds a wake-up
  }
}

void OnSignal(int sig) {
  const int saved = errno;
  if (sig == SIGWINCH) {
    Shared.resized = 1;
  } else if (sig == SIGCONT) {
    Shared.resumed = 1;
  } else if (Shared.caughtSignal == 0) {
    Shared.caughtSignal = sig;
  }
  Wake();
  errno = saved;
}

// Gives the terminal back (its strings, then the shell's modes: both safe in
// a handler), then lets the signal go on to what it did before (the default
// ends the game with its core; a sanitizer's handler reports the crash). A
// fault is left to happen again: its instruction runs once more on return,
// so the handler before sees the fault itself (its address, its kind), not a
// copy raised here; a signal sent (kill, abort) is sent again.
void OnCrash(int sig, siginfo_t* info, void* /*context*/) {
  if (Shared.terminalFd >= 0) {
    (void)!write(Shared.terminalFd, Shared.restore.data(), Shared.restoreLength);
    (void)tcsetattr(Shared.terminalFd, TCSANOW, &Shared.shellModes);
  }
  for (int i = 0; i < kCrashCount; ++i)
    if (kCrash[i] == sig) sigaction(sig, &Shared.crashActions[static_cast<std::size_t>(i)], nullptr);
  if (info->si_code > 0) return;  // from the kernel: the fault of the instruction that comes back
  // Blocked until this handler returns.
  (void)raise(sig);
}

// Ctrl+Z: gives the terminal back as a crash does, stops, and on the way back
// sets the game's modes and strings again and has the screen repainted (the
// window may have changed meanwhile). Only calls safe in a handler.
void OnSuspend(int /*sig*/) {
  const int saved = errno;
  struct termios game {};
  const bool haveGame = tcgetattr(Shared.terminalFd, &game) == 0;
  (void)!write(Shared.terminalFd, Shared.restore.data(), Shared.restoreLength);
  (void)tcsetattr(Shared.terminalFd, TCSADRAIN, &Shared.shellModes);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  (void)raise(SIGTSTP);  // stops here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
  if (haveGame) (void)tcsetattr(Shared.terminalFd, TCSADRAIN, &game);
  (void)!write(Shared.terminalFd, Shared.retake.data(), Shared.retakeLength);
  Shared.resumed = 1;
  Wake();
  errno = saved;
}

// The wake pipe, both ends closed on exec and never blocking (a handler's
// write to a full pipe must not hang it). Without pipe2 the flags are set
// after the pipe is made: the game starts no program meanwhile.
bool OpenWakePipe() {
#if ZORPS_HAVE_PIPE2
  return pipe2(Shared.wakePipe, O_CLOEXEC | O_NONBLOCK) == 0;
#else
  if (pipe(Shared.wakePipe) != 0) return false;
  for (const int fd : Shared.wakePipe) {
    const int flags = fcntl(fd, F_GETFL);
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 || flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
      const int err = errno;
      for (int& end : Shared.wakePipe) (void)close(std::exchange(end, -1));
      errno = err;
      return false;
    }
  }
  return true;
#endif
}

bool MakeWakePipe(std::string& error) {
  if (OpenWakePipe()) return true;
  Shared.wakePipe[0] = Shared.wakePipe[1] = -1;
  error = std::string("zorps: cannot set up the terminal: ") + std::strerror(errno);
  return false;
}

// The handlers go in before the terminal is taken over, so that no signal
// finds it changed with nothing to give it back.
void InstallHandlers() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a signal must wake the wait
  for (int i = 0; i < kCaughtCount; ++i) sigaction(kCaught[i], &sa, &Shared.oldActions[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int i = 0; i < kIgnoredCount; ++i) sigaction(kIgnored[i], &ignore, &Shared.oldActions[kCaughtCount + i]);
  Shared.handlersInstalled = true;
}

void RemoveHandlers() {
  if (!Shared.handlersInstalled) return;
  for (int i = 0; i < kCaughtCount; ++i) sigaction(kCaught[i], &Shared.oldActions[i], nullptr);
  for (int i = 0; i < kIgnoredCount; ++i) sigaction(kIgnored[i], &Shared.oldActions[kCaughtCount + i], nullptr);
  Shared.handlersInstalled = false;
}

}  // namespace

bool CatchSignals(std::string& error) {
  if (!MakeWakePipe(error)) return false;
  InstallHandlers();
  return true;
}

void ReleaseSignals() {
  DisarmCrashRestore();
  RemoveHandlers();
  for (int& fd : Shared.wakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

void ArmCrashRestore(int fd, const std::string& restore) {
  DisarmCrashRestore();
  if (tcgetattr(fd, &Shared.shellModes) != 0) return;  // no modes to put back
  Shared.terminalFd = fd;
  Shared.restoreLength = std::min(restore.size(), Shared.restore.size());
  std::memcpy(Shared.restore.data(), restore.data(), Shared.restoreLength);
  struct sigaction sa {};
  sa.sa_sigaction = OnCrash;
  sigemptyset(&sa.sa_mask);
  // On the stack set aside for signals where there is one (a sanitizer's), so
  // that a stack that ran out still gets its report.
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  for (int i = 0; i < kCrashCount; ++i) sigaction(kCrash[i], &sa, &Shared.crashActions[static_cast<std::size_t>(i)]);
  Shared.crashArmed = true;
}

void ArmSuspend(const std::string& retake) {
  if (!Shared.crashArmed || Shared.suspendArmed) return;
  struct sigaction old {};
  sigaction(SIGTSTP, nullptr, &old);
  // Started with Ctrl+Z ignored (no job control): it stays so.
  if (old.sa_handler == SIG_IGN) return;
  Shared.retakeLength = std::min(retake.size(), Shared.retake.size());
  std::memcpy(Shared.retake.data(), retake.data(), Shared.retakeLength);
  struct sigaction sa {};
  sa.sa_handler = OnSuspend;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGTSTP, &sa, &Shared.suspendAction);
  Shared.suspendArmed = true;
}

void DisarmCrashRestore() {
  if (Shared.suspendArmed) {
    sigaction(SIGTSTP, &Shared.suspendAction, nullptr);
    Shared.suspendArmed = false;
  }
  if (!Shared.crashArmed) return;
  for (int i = 0; i < kCrashCount; ++i)
    sigaction(kCrash[i], &Shared.crashActions[static_cast<std::size_t>(i)], nullptr);
  Shared.crashArmed = false;
  Shared.terminalFd = -1;
}

int CaughtSignal() { return Shared.caughtSignal; }

bool TakeResized() {
  const bool resized = Shared.resized != 0;
  Shared.resized = 0;
  return resized;
}

bool TakeResumed() {
  const bool resumed = Shared.resumed != 0;
  Shared.resumed = 0;
  return resumed;
}

int WakeDescriptor() { return Shared.wakePipe[0]; }

void DrainWakePipe() {
  char buf[64];
  while (read(Shared.wakePipe[0], buf, sizeof buf) > 0) {}
}

void WakeAgain() { Wake(); }

}  // namespace terminal
