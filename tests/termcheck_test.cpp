// SPDX-License-Identifier: MIT
// The message for a terminal the game cannot use: TERM shown as text, never
// as bytes that could drive the terminal, and cut to a readable length. And
// the session on a terminal of its own: a set-up that fails gives the
// terminal back, and a size no window has is used only as far as it can be.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <regex>
#include <string>

#include "console/backend/text.h"
#include "console/console.h"
#include "console/terminal.h"
#include "console/tty/checks.h"
#include "console/tty/tty.h"

namespace {

// Sets TERM for one case and puts the old value back.
class TermVariable {
 public:
  explicit TermVariable(const std::string& value) {
    if (const char* v = std::getenv("TERM")) old_ = v, had_ = true;
    setenv("TERM", value.c_str(), 1);
  }
  ~TermVariable() {
    if (had_) {
      setenv("TERM", old_.c_str(), 1);
    } else {
      unsetenv("TERM");
    }
  }
  TermVariable(const TermVariable&) = delete;
  TermVariable& operator=(const TermVariable&) = delete;

 private:
  std::string old_;
  bool had_ = false;
};

}  // namespace

TEST(UnusableTerminal, NamesTermAsReadableTextOfBoundedLength) {
  const std::string prefix = "zorps: cannot use this terminal (TERM=";
  const std::string hundred(terminal::kLongestShown, 'x');
  struct Case {
    std::string term, shown;
  };
  const Case cases[] = {
      {"dumb", "dumb"},
      {"no\033[2Jsuch", "no\\x1b[2Jsuch"},
      {hundred, hundred},
      {hundred + "y", hundred + "..."},
      {std::string(100000, 'z'), std::string(terminal::kLongestShown, 'z') + "..."},
      // A control byte past the cut is never shown either.
      {hundred + "\033[2J", hundred + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term.substr(0, 20));
    const TermVariable term(c.term);
    EXPECT_EQ(terminal::UnusableTerminal(), prefix + c.shown + ")" + terminal::kPlainOffer);
  }
}

namespace {

// What a child that ran `body` on a pseudo-terminal of `rows` x `cols` left:
// its exit status (-1 when a signal ended it) and every byte it wrote there.
struct OnTerminal {
  int status = -1;
  std::string output;
};

template <typename Body>
OnTerminal RunOnTerminal(unsigned short rows, unsigned short cols, Body body) {
  OnTerminal result;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return result;
  const winsize size{rows, cols, 0, 0};
  (void)ioctl(master, TIOCSWINSZ, &size);
  // Opened here, so the master reads end (EIO) once the child has closed it.
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) return result;
  const pid_t pid = fork();
  if (pid == 0) {
    close(master);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    close(slave);
    setenv("TERM", "xterm-256color", 1);
    int status = 0;
    try {
      status = body();
    } catch (const std::exception&) { status = 100; }
    _exit(status);
  }
  close(slave);
  char buf[4096];
  for (;;) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) {
      result.output.append(buf, static_cast<std::size_t>(n));
    } else if (!(n < 0 && errno == EINTR)) {
      break;
    }
  }
  close(master);
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

// What the child found wrong, as its exit status.
constexpr int kOpened = 1;
constexpr int kNoMessage = 2;
constexpr int kModesNotBack = 3;
constexpr int kHandlerLeft = 4;
constexpr int kNotOpened = 5;

bool SameModes(const termios& a, const termios& b) {
  return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_cc[VMIN] == b.c_cc[VMIN];
}

}  // namespace

// Whichever step of the set-up fails, the terminal has its modes, its normal
// screen and the signals their handlers back by the time the message is
// there to show.
TEST(SessionStart, AFailedSetUpGivesTheTerminalBack) {
  for (const int step : {terminal::kTypeRead, terminal::kSignalsCaught, terminal::kModesSet, terminal::kScreenTaken}) {
    SCOPED_TRACE(step);
    const OnTerminal run = RunOnTerminal(25, 80, [step] {
      termios shell{};
      (void)tcgetattr(STDIN_FILENO, &shell);
      struct sigaction interrupt {};
      struct sigaction segv {};
      sigaction(SIGINT, nullptr, &interrupt);
      sigaction(SIGSEGV, nullptr, &segv);
      terminal::InjectSetUpFault(step);
      terminal::TtyBackend tty;
      const terminal::Session session(tty);
      if (session.Opened()) return kOpened;
      if (session.Error().find("zorps: cannot set up the terminal: ") != 0) return kNoMessage;
      termios now{};
      if (tcgetattr(STDIN_FILENO, &now) != 0 || !SameModes(now, shell)) return kModesNotBack;
      struct sigaction interruptNow {};
      struct sigaction segvNow {};
      sigaction(SIGINT, nullptr, &interruptNow);
      sigaction(SIGSEGV, nullptr, &segvNow);
      if (interruptNow.sa_handler != interrupt.sa_handler || segvNow.sa_handler != segv.sa_handler) return kHandlerLeft;
      return 0;
    });
    EXPECT_EQ(run.status, 0);
    // Where the alternate screen was asked for, it is left again.
    const std::size_t taken = run.output.rfind("\033[?1049h");
    if (taken != std::string::npos) { EXPECT_NE(run.output.find("\033[?1049l", taken), std::string::npos); }
  }
}

// A terminal that says it is 65535 x 65535, at the start or after a resize:
// the screen is drawn, and no cursor address goes past the lines and columns
// the game uses.
TEST(SessionStart, ASizeNoWindowHasIsUsedOnlyAsFarAsItCanBe) {
  EXPECT_EQ(terminal::UsableSize(25, 80), (terminal::TermSize{25, 80}));
  EXPECT_EQ(terminal::UsableSize(65535, 65535), (terminal::TermSize{terminal::kMostLines, terminal::kMostColumns}));
  for (const bool resized : {false, true}) {
    SCOPED_TRACE(resized ? "after a resize" : "at the start");
    const unsigned short first = resized ? 25 : 65535;
    const OnTerminal run = RunOnTerminal(first, resized ? 80 : 65535, [resized] {
      terminal::TtyBackend tty;
      const terminal::Session session(tty);
      if (!session.Opened()) return kNotOpened;
      if (resized) {
        const winsize huge{65535, 65535, 0, 0};
        (void)ioctl(STDOUT_FILENO, TIOCSWINSZ, &huge);
        (void)raise(SIGWINCH);
        (void)console::PollKey();
      }
      console::MoveCursor(13, 38, false);
      console::PutText("HELLO");
      console::Flush();
      return 0;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("HELLO"), std::string::npos);
    const std::regex address("\033\\[([0-9]+);([0-9]+)H");
    int lines = 0, columns = 0;
    for (std::sregex_iterator at(run.output.begin(), run.output.end(), address), end; at != end; ++at) {
      lines = std::max(lines, std::stoi((*at)[1]));
      columns = std::max(columns, std::stoi((*at)[2]));
    }
    EXPECT_LE(lines, terminal::kMostLines);
    EXPECT_LE(columns, terminal::kMostColumns);
    EXPECT_GT(lines, 25) << "the larger size was not used";
  }
}
