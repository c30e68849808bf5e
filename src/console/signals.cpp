#include "console/signals.h"

#include <fcntl.h>
#include <unistd.h>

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

// What the handlers and the session share, in one place.
struct State {
  // Touched by the signal handler, so only flags and a descriptor.
  volatile sig_atomic_t caughtSignal = 0;  // first ending signal caught, 0 for none
  volatile sig_atomic_t resized = 0;       // the window changed size since the last look
  volatile sig_atomic_t resumed = 0;       // the game came back from Ctrl+Z since the last look
  int wakePipe[2] = {-1, -1};              // a handler writes a byte here to end a wait

  bool handlersInstalled = false;                                           // kCaught and kIgnored are ours until close
  std::array<struct sigaction, kCaughtCount + kIgnoredCount> oldActions{};  // what they were before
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

bool MakeWakePipe(std::string& error) {
  if (pipe2(s.wakePipe, O_CLOEXEC | O_NONBLOCK) == 0) return true;
  s.wakePipe[0] = s.wakePipe[1] = -1;
  error = std::string("zorps: cannot set up the terminal: ") + std::strerror(errno);
  return false;
}

// Our handlers go in before ncurses starts: ncurses catches SIGINT, SIGTERM
// and SIGWINCH itself only while they are left at their default, so it leaves
// them to us.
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
  RemoveHandlers();
  for (int& fd : s.wakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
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
