// SPDX-License-Identifier: MIT
// The terminal driver: mirrors the console model onto a terminal with its
// own writer (the terminal's terminfo strings) and feeds the console its
// keys, whatever backend the terminal is (console/backend/backend.h).
// Nothing here runs until a Session is opened.
#pragma once

#include <string>

#include "console/backend/backend.h"

namespace terminal {

// The game's hold on the terminal. Opening takes it over (alternate screen,
// no echo, keys unbuffered, signals caught); the destructor gives it back as
// it was, so every way out of the program (a return, an exception, a signal
// the waits turn into one) passes through one place. There is one terminal:
// open one session at a time.
class Session {
 public:
  // Takes the terminal of `backend` over. Opened() says whether it worked;
  // when not, Error() is a one-line message for standard error, and whatever
  // the set-up had taken is given back, also where a step of it threw.
  explicit Session(Backend& backend);
  // Leaves a blank light grey on black screen, gives back colours, cursor,
  // and whatever else the backend took (on a tty: echo, line mode, the old
  // size, the signal handlers).
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool Opened() const { return opened_; }
  const std::string& Error() const { return error_; }

 private:
  Backend& backend_;
  bool opened_ = false;
  std::string error_;
};

// The fault the tests put into the set-up: the next Session's set-up throws
// std::bad_alloc at step `step` (kTypeRead... of backend.h); 0 puts no fault in.
void InjectSetUpFault(int step);

// The most lines and columns the game uses of a terminal: room enough to
// centre the screen on any real one, while a size a terminal reports that
// no window has (65535 x 65535) takes no more memory or bytes than these.
inline constexpr int kMostLines = 400;
inline constexpr int kMostColumns = 1000;
struct TermSize {
  int rows = 0, cols = 0;
  bool operator==(const TermSize&) const = default;
};
// The size the game uses of a terminal that says it is `rows` x `cols`.
TermSize UsableSize(int rows, int cols);

}  // namespace terminal
