// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "console/tty/signals.h"

namespace {

// What the handler that was there before the game's sees, in a child: the
// exit status tells the test.
constexpr int kSawTheFault = 0;
constexpr int kSawAnotherSignal = 1;  // raised, or no fault at all
constexpr int kModesNotBack = 2;
constexpr int kNoTerminal = 3;

int gTerminal = -1;
void* gFaultAt = nullptr;

// The handler a sanitizer or a crash reporter puts in before the game starts.
void Previous(int /*sig*/, siginfo_t* info, void* /*context*/) {
  struct termios now {};
  if (tcgetattr(gTerminal, &now) != 0 || (now.c_lflag & ICANON) == 0) _exit(kModesNotBack);
  const bool fault = info->si_code > 0 && (gFaultAt == nullptr || info->si_addr == gFaultAt);
  _exit(fault ? kSawTheFault : kSawAnotherSignal);
}

int OpenTerminal() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  const char* name = ptsname(master);
  return name == nullptr ? -1 : open(name, O_RDWR | O_NOCTTY);
}

// Installs Previous (on a stack of its own, as sanitizers do), arms the crash
// restore on a terminal, makes that terminal raw as the game does, and lets
// `crash` fault. The child's exit status, -1 if a signal ended it.
template <typename Crash>
int CrashInChild(Crash crash) {
  const pid_t pid = fork();
  if (pid == 0) {
    static char altStack[1 << 16];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    (void)sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_sigaction = Previous;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    (void)sigaction(SIGSEGV, &sa, nullptr);
    gTerminal = OpenTerminal();
    if (gTerminal < 0) _exit(kNoTerminal);
    terminal::ArmCrashRestore(gTerminal, "\033[?1049l");
    struct termios raw {};
    (void)tcgetattr(gTerminal, &raw);
    cfmakeraw(&raw);
    (void)tcsetattr(gTerminal, TCSANOW, &raw);
    crash();
    _exit(kSawAnotherSignal);
  }
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs out of any stack; the volatile array keeps each frame.
volatile bool gDeeper = true;
int Recurse(int depth) {
  volatile char frame[256];
  frame[0] = static_cast<char>(depth);
  return gDeeper ? Recurse(depth + 1) + frame[0] : 0;
}

}  // namespace

// A crash gives the terminal its modes back, then the handler that was there
// before sees the fault itself (its address and kind), as a sanitizer's report
// needs, and that on the stack it asked for when the stack itself ran out.
TEST(CrashRestore, ThePreviousHandlerSeesTheFaultWithTheModesBack) {
  EXPECT_EQ(CrashInChild([] {
              const long page = sysconf(_SC_PAGESIZE);
              void* p = mmap(nullptr, static_cast<std::size_t>(page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
              gFaultAt = p;
              *static_cast<volatile char*>(p) = 1;
            }),
            kSawTheFault);
  EXPECT_EQ(CrashInChild([] { (void)Recurse(0); }), kSawTheFault)
      << "the stack's overflow did not reach the previous handler";
}

// A burst of signals, more than the wake pipe holds, neither hangs a handler
// on the full pipe nor the drain after it, and the wake pipe is closed in a
// program the game would start.
TEST(WakePipe, ABurstOfSignalsNeitherHangsAHandlerNorTheDrain) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(30);  // a hang ends the child, and the test says so
    std::string error;
    if (!terminal::CatchSignals(error)) _exit(1);
    constexpr int kBurst = 1 << 17;  // past a pipe's 64 KiB
    for (int i = 0; i < kBurst; ++i) (void)raise(SIGWINCH);
    terminal::DrainWakePipe();
    if (!terminal::TakeResized()) _exit(2);
    const int flags = fcntl(terminal::WakeDescriptor(), F_GETFD);
    if (flags < 0 || (flags & FD_CLOEXEC) == 0) _exit(3);
    terminal::ReleaseSignals();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "hung, or ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
