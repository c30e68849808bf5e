// SPDX-License-Identifier: MIT
#include "console/tty/checks.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console/backend/text.h"

namespace terminal {

bool CheckStreams(std::string& error) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return true;
  error = std::string("zorps: this game needs a terminal; start it in a terminal window.") + kPlainOffer;
  return false;
}

// tigetstr gives (char*)-1 for a name it does not know as a string.
std::string Capability(const char* name) {
  std::string copy(name);
  const char* v = tigetstr(copy.data());
  // NOLINTNEXTLINE(performance-no-int-to-ptr): (char*)-1 is how tigetstr says "not a string capability"
  return (v && v != reinterpret_cast<char*>(-1)) ? std::string(v) : std::string();
}

std::string UnusableTerminal() {
  const char* term = std::getenv("TERM");
  if (!term || !*term) return std::string("zorps: cannot use this terminal (TERM is not set)") + kPlainOffer;
  return "zorps: cannot use this terminal (TERM=" + ShownText(term) + ")" + kPlainOffer;
}

bool CheckTerminalType(std::string& error, std::string& crashRestore) {
  int status = 0;
  bool usable = setupterm(nullptr, STDOUT_FILENO, &status) == OK;
  if (usable) {
    usable = !Capability("cup").empty();
    // Attributes off, the keypad's normal mode, the cursor shown, the
    // alternate screen left: what a crash must undo before the shell is back.
    crashRestore = Capability("sgr0") + Capability("rmkx") + Capability("cnorm") + Capability("rmcup");
  }
  if (usable) return true;
  if (cur_term) del_curterm(cur_term);
  error = UnusableTerminal();
  return false;
}

void ReleaseTerminalType() {
  if (cur_term) del_curterm(cur_term);
}

}  // namespace terminal
