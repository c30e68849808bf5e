// The terminal driver: mirrors the console model onto a real terminal with
// ncurses and feeds the console its keys. Nothing here runs until a Session
// is opened.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/colours.h"

namespace terminal {

// The game's hold on the terminal. Opening takes it over (alternate screen,
// no echo, keys unbuffered, signals caught); the destructor gives it back as
// it was, so every way out of the program (a return, an exception, a signal
// the waits turn into one) passes through one place. There is one terminal:
// open one session at a time.
class Session {
 public:
  // Takes the terminal over. Opened() says whether it worked; when not, Error()
  // is a one-line message for standard error.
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

// What an 8-colour terminal shows for PC foreground `fg` on PC background
// `bg`: a curses colour, and whether it goes out in bold.
struct EightColour {
  short colour;
  bool bold;
};
EightColour OnEightColours(int fg, int bg);

// The video attributes the game may use, as bits of its own.
inline constexpr unsigned kBold = 1, kDim = 2, kUnderline = 4, kReverse = 8, kItalic = 16;
inline constexpr unsigned kEveryAttribute = kBold | kDim | kUnderline | kReverse | kItalic;

// What a terminal can show, as its terminfo description says.
struct Abilities {
  int colours = 0;          // 0 (none, or NO_COLOR), 8 or 16
  unsigned attributes = 0;  // the video attributes it has
  unsigned withColour = 0;  // those of them it can show in colour (all but its no_color_video)
};

// How a cell goes out: terminal colours (-1 for the terminal's own, without
// colours) and video attributes.
struct Look {
  short fg = -1;
  short bg = -1;
  unsigned attributes = 0;
  bool operator==(const Look&) const = default;
};

// The look of a cell of PC foreground `fg` on PC background `bg` with `mark`
// on a terminal with `abilities`. Every meaning the game shows by colour gets a
// look of its own wherever it can meet another: the four states of a letter
// (plain, known, crossed off, tried) and the extra occurrences of a known
// letter are pairwise different, and so are a focus frame and an idle one, as
// far as the terminal's attributes allow. Without colours they come from the
// attributes alone; with colours the tried letters add one to light blue.
Look LookOf(int fg, int bg, colour::Mark mark, const Abilities& abilities);

}  // namespace terminal
