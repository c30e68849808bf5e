// SPDX-License-Identifier: MIT
#include "console/tty/tty.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "console/tty/checks.h"
#include "console/tty/signals.h"
#include "console/tty/ttyio.h"

namespace terminal {

std::string TerminfoString(const char* name) { return Capability(name); }

// Some curses headers declare the parameter as a plain char*, so the name goes in as a writable
// copy. An absent number gives -1, a name that is no number capability -2.
int TerminfoNumber(const char* name) {
  std::string copy(name);
  return tigetnum(copy.data());
}

bool TerminfoFlag(const char* name) {
  // tigetflag gives -1 for a name that is no flag and 0 for an absent one; both count as false.
  std::string copy(name);
  return tigetflag(copy.data()) > 0;
}

std::string TerminfoFill(const std::string& cap, int a) {
  if (cap.empty()) return {};
  return tiparm(cap.c_str(), a);
}

std::string TerminfoFill(const std::string& cap, int a, int b) {
  if (cap.empty()) return {};
  return tiparm(cap.c_str(), a, b);
}

Terminfo::Terminfo(const char* term) {
  int status = 0;
  // With a null `status`, setupterm would print a message and exit on an unknown terminal.
  set_ = setupterm(term, STDERR_FILENO, &status) == OK;
}

Terminfo::~Terminfo() {
  // Frees whichever description is current, hence one at a time.
  if (set_ && cur_term) del_curterm(cur_term);
}

bool TtyBackend::Start(const GameSize& game, void (*reached)(int step), std::string& error) {
  if (!CheckStreams(error)) return false;
  std::string crashRestore;
  if (!CheckTerminalType(error, crashRestore)) return false;
  reached(kTypeRead);
  if (!CatchSignals(error)) {
    ReleaseTerminalType();
    return false;
  }
  // Must come before SetGameModes: it saves the modes the terminal has now as the ones a crash or
  // Ctrl+Z puts back.
  ArmCrashRestore(STDOUT_FILENO, crashRestore);
  reached(kSignalsCaught);
  sizeRequest_ = AskForGameSize(game);
  if (!SetGameModes(shellModes_, error)) {
    ReleaseSignals();
    ReleaseTerminalType();
    return false;
  }
  modesSet_ = true;
  reached(kModesSet);
  return true;
}

void TtyBackend::ArmResume(const std::string& retake) { ArmSuspend(retake); }

void TtyBackend::End() {
  // The handlers go last, so a signal that comes during the restore is still caught.
  if (modesSet_) tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModes_);
  modesSet_ = false;
  UndoSizeRequest(sizeRequest_);
  std::fflush(stdout);
  ReleaseSignals();
  ReleaseTerminalType();
}

bool TtyBackend::Send(std::string_view bytes) { return SendToTerminal(bytes); }

Arrived TtyBackend::WaitForBytes(int ms, std::string& into) { return ReadKeyboardBytes(ms, into); }

void TtyBackend::Wake() { WakeAgain(); }

bool TtyBackend::Size(int& rows, int& cols) {
  winsize ws{};
  // A terminal that does not know its size reports 0; `rows` and `cols` then stay untouched.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

int TtyBackend::Ending() { return CaughtSignal(); }
// Unqualified, the call would find this member and recurse.
bool TtyBackend::TakeResized() { return terminal::TakeResized(); }
bool TtyBackend::TakeResumed() { return terminal::TakeResumed(); }
int TtyBackend::HangUp() const { return SIGHUP; }

}  // namespace terminal
