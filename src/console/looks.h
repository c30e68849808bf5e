// SPDX-License-Identifier: MIT
// How a cell of the console model goes out on the terminal: the palette (its
// PC colours and mark as the terminal's colours and video attributes, for a
// terminal of 16, 8 or no colours) and its glyph (code page 437 as Unicode,
// or the terminal's line-drawing set where the locale is not UTF-8).
#pragma once

#include "console/colours.h"
#include "console/console.h"

namespace terminal {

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

// Starts the terminal's colours (none where it has none or NO_COLOR asks
// for none) and works out the look of every cell colour, once ncurses has
// started.
void SetUpColours();

// Puts `cell` at line `y`, column `x` of the terminal (from 0) in its look.
// Every cell goes out as its glyph, never as its raw byte: in a UTF-8 locale
// (`utf8`) the Unicode character of its code, otherwise a line-drawing
// character for a box-drawing glyph, the character itself for plain ASCII,
// < and > for « and », and ? for the rest. Codes 0 and 255 are blanks.
void PutCell(int y, int x, const console::Cell& cell, bool utf8);

}  // namespace terminal
