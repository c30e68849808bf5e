// SPDX-License-Identifier: MIT
// The seam between the portable console and a terminal: what the driver
// needs of one, whatever it is (a tty, a test's memory, a page's terminal).
// A backend knows nothing of the console above it: it moves bytes, reports
// its size and events, and answers for the terminal's capabilities.
#pragma once

#include <string>
#include <string_view>

namespace terminal {

// The terminal's capabilities by their terminfo names: strings ("" for none,
// parameterised ones as the description gives them), numbers, flags, and the
// filling in of a parameterised string's parameters.
class Capabilities {
 public:
  virtual ~Capabilities() = default;
  virtual std::string String(const char* name) const = 0;
  // -1 where the terminal has no such number.
  virtual int Number(const char* name) const = 0;
  virtual bool Flag(const char* name) const = 0;
  // `cap` with its parameters filled in; "" for an empty `cap`.
  virtual std::string Fill(const std::string& cap, int a) const = 0;
  virtual std::string Fill(const std::string& cap, int a, int b) const = 0;
};

// The steps of a session's set-up, in order; a test may make one fail.
// The backend takes the first three, the driver the last.
inline constexpr int kTypeRead = 1;       // the terminal's description read
inline constexpr int kSignalsCaught = 2;  // the events the terminal raises caught
inline constexpr int kModesSet = 3;       // the terminal's modes set for the game
inline constexpr int kScreenTaken = 4;    // the screen taken over

// The size the game needs: every row, or one fewer, and its columns.
struct GameSize {
  int rows = 0, shortRows = 0, cols = 0;
};

// What a wait for the keyboard's bytes brought.
enum class Arrived {
  kNothing,  // the time ran out
  kSome,     // bytes, or an event to look at (they may come together)
  kGone,     // the terminal has gone away: the game ends as on a hang-up
};

class Backend : public Capabilities {
 public:
  // Takes the terminal for the game: false, with `error` a one-line message,
  // when it cannot be had, whatever had been taken given back. `reached` is
  // called after each of its steps and may throw; End gives back what the
  // steps before took.
  virtual bool Start(const GameSize& game, void (*reached)(int step), std::string& error) = 0;
  // `retake` (the strings that set the screen's modes) goes out again where
  // the game comes back from a stop; the driver gives them once Start worked.
  virtual void ArmResume(const std::string& retake) = 0;
  // Gives back what Start took (its modes, its events, its size), after the
  // driver has sent its last bytes. Safe to call when Start failed or twice.
  virtual void End() = 0;

  // Sends `bytes` in one piece as far as the terminal takes them; false when
  // not everything went out.
  virtual bool Send(std::string_view bytes) = 0;
  // Waits up to `ms` (-1: for ever) for keyboard bytes, appended to `into`;
  // a Wake or an event ends the wait early.
  virtual Arrived WaitForBytes(int ms, std::string& into) = 0;
  // Ends the wait for bytes now or at its next start.
  virtual void Wake() = 0;
  // The terminal's size as it says; false where it does not say.
  virtual bool Size(int& rows, int& cols) = 0;

  // The events: the first one that ends the game (its signal number, 0 for
  // none), and whether the size changed or the game came back from a stop
  // since the last look (looking clears it).
  virtual int Ending() = 0;
  virtual bool TakeResized() = 0;
  virtual bool TakeResumed() = 0;
  // The number a game ended by a terminal gone away ends with, as a hang-up.
  virtual int HangUp() const = 0;
};

}  // namespace terminal
