// SPDX-License-Identifier: MIT
#include "console/signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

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

State s;

void OnSignal(int sig) {
  const int saved = errno;
  if (sig == SIGWINCH) {
    s.resized = 1;
  } else if (sig == SIGCONT) {
    s.resumed = 1;
  } else if (s.caughtSignal == 0) {
    s.caughtSignal = sig;
  }
  if (s.wakePipe[1] >= 0) {
    const char b = 0;
    (void)!write(s.wakePipe[1], &b, 1);  // a full pipe already holds a wake-up
  }
  errno = saved;
}

// Gives the terminal back (its strings, then the shell's modes: both safe in
// a handler), then lets the signal go on to what it did before (the default
// ends the game with its core; a sanitizer's handler reports the crash). A
// fault is left to happen again: its instruction runs once more on return,
// so the handler before sees the fault itself (its address, its kind), not a
// copy raised here; a signal sent (kill, abort) is sent again.
void OnCrash(int sig, siginfo_t* info, void* /*context*/) {
  if (s.terminalFd >= 0) {
    (void)!write(s.terminalFd, s.restore.data(), s.restoreLength);
    (void)tcsetattr(s.terminalFd, TCSANOW, &s.shellModes);
  }
  for (int i = 0; i < kCrashCount; ++i)
    if (kCrash[i] == sig) sigaction(sig, &s.crashActions[static_cast<std::size_t>(i)], nullptr);
  if (info->si_code > 0) return;  // from the kernel: the fault of the instruction that comes back
  // Blocked until this handler returns.
  (void)raise(sig);
}

void Wake() {
  if (s.wakePipe[1] >= 0) {
    const char b = 0;
    (void)!write(s.wakePipe[1], &b, 1);  // a full pipe already holds a wake-up
  }
}

// Ctrl+Z: gives the terminal back as a crash does, stops, and on the way back
// sets the game's modes and strings again and has the screen repainted (the
// window may have changed meanwhile). Only calls safe in a handler.
void OnSuspend(int /*sig*/) {
  const int saved = errno;
  struct termios game {};
  const bool haveGame = tcgetattr(s.terminalFd, &game) == 0;
  (void)!write(s.terminalFd, s.restore.data(), s.restoreLength);
  (void)tcsetattr(s.terminalFd, TCSADRAIN, &s.shellModes);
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
  if (haveGame) (void)tcsetattr(s.terminalFd, TCSADRAIN, &game);
  (void)!write(s.terminalFd, s.retake.data(), s.retakeLength);
  s.resumed = 1;
  Wake();
  errno = saved;
}

bool MakeWakePipe(std::string& error) {
  if (pipe2(s.wakePipe, O_CLOEXEC | O_NONBLOCK) == 0) return true;
  s.wakePipe[0] = s.wakePipe[1] = -1;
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
  for (int i = 0; i < kCaughtCount; ++i) sigaction(kCaught[i], &sa, &s.oldActions[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int i = 0; i < kIgnoredCount; ++i) sigaction(kIgnored[i], &ignore, &s.oldActions[kCaughtCount + i]);
  s.handlersInstalled = true;
}

void RemoveHandlers() {
  if (!s.handlersInstalled) return;
  for (int i = 0; i < kCaughtCount; ++i) sigaction(kCaught[i], &s.oldActions[i], nullptr);
  for (int i = 0; i < kIgnoredCount; ++i) sigaction(kIgnored[i], &s.oldActions[kCaughtCount + i], nullptr);
  s.handlersInstalled = false;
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
  for (int& fd : s.wakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

void ArmCrashRestore(int fd, const std::string& restore) {
  DisarmCrashRestore();
  if (tcgetattr(fd, &s.shellModes) != 0) return;  // no modes to put back
  s.terminalFd = fd;
  s.restoreLength = std::min(restore.size(), s.restore.size());
  std::memcpy(s.restore.data(), restore.data(), s.restoreLength);
  struct sigaction sa {};
  sa.sa_sigaction = OnCrash;
  sigemptyset(&sa.sa_mask);
  // On the stack set aside for signals where there is one (a sanitizer's), so
  // that a stack that ran out still gets its report.
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  for (int i = 0; i < kCrashCount; ++i) sigaction(kCrash[i], &sa, &s.crashActions[static_cast<std::size_t>(i)]);
  s.crashArmed = true;
}

void ArmSuspend(const std::string& retake) {
  if (!s.crashArmed || s.suspendArmed) return;
  struct sigaction old {};
  sigaction(SIGTSTP, nullptr, &old);
  // Started with Ctrl+Z ignored (no job control): it stays so.
  if (old.sa_handler == SIG_IGN) return;
  s.retakeLength = std::min(retake.size(), s.retake.size());
  std::memcpy(s.retake.data(), retake.data(), s.retakeLength);
  struct sigaction sa {};
  sa.sa_handler = OnSuspend;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGTSTP, &sa, &s.suspendAction);
  s.suspendArmed = true;
}

void DisarmCrashRestore() {
  if (s.suspendArmed) {
    sigaction(SIGTSTP, &s.suspendAction, nullptr);
    s.suspendArmed = false;
  }
  if (!s.crashArmed) return;
  for (int i = 0; i < kCrashCount; ++i) sigaction(kCrash[i], &s.crashActions[static_cast<std::size_t>(i)], nullptr);
  s.crashArmed = false;
  s.terminalFd = -1;
}

int CaughtSignal() { return s.caughtSignal; }

bool TakeResized() {
  const bool resized = s.resized != 0;
  s.resized = 0;
  return resized;
}

bool TakeResumed() {
  const bool resumed = s.resumed != 0;
  s.resumed = 0;
  return resumed;
}

int WakeDescriptor() { return s.wakePipe[0]; }

void DrainWakePipe() {
  char buf[64];
  while (read(s.wakePipe[0], buf, sizeof buf) > 0) {}
}

}  // namespace terminal
