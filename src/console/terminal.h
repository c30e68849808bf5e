// SPDX-License-Identifier: MIT
// The terminal driver: mirrors the console model onto a real terminal with
// its own writer (the terminal's terminfo strings) and feeds the console its
// keys. Nothing here runs until a Session
// is opened.
#pragma once

#include <string>

namespace terminal {

// The game's hold on the terminal. Opening takes it over (alternate screen,
// no echo, keys unbuffered, signals caught); the destructor gives it back as
// it was, so every way out of the program (a return, an exception, a signal
// the waits turn into one) passes through one place. There is one terminal:
// open one session at a time.
class Session {
 public:
  // Takes the terminal over. Opened() says whether it worked; when not, Error()
  // is a one-line message for standard error, and whatever the set-up had
  // taken is given back, also where a step of it threw.
  Session();
  // Leaves a blank light grey on black screen, gives back colours, cursor,
  // echo, line mode and the terminal's old size (unless the player has
  // resized the window since the game asked for a larger one), closes the wake
  // pipe and puts the signal handlers back as they were.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool Opened() const { return opened_; }
  const std::string& Error() const { return error_; }

 private:
  bool opened_ = false;
  std::string error_;
};

// The steps of a Session's set-up a test can make fail: the terminal's
// description read, the signals caught, the modes set, the screen taken.
inline constexpr int kTypeRead = 1;
inline constexpr int kSignalsCaught = 2;
inline constexpr int kModesSet = 3;
inline constexpr int kScreenTaken = 4;
// The fault the tests put into the set-up: the next Session's set-up throws
// std::bad_alloc at step `step`; 0 puts no fault in.
void InjectSetUpFault(int step);

}  // namespace terminal
