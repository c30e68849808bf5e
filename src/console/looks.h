// SPDX-License-Identifier: MIT
// How a cell of the console model goes out on the terminal: the palette (its
// PC colours and mark as the terminal's colours and video attributes, for a
// terminal of 256, 16, 8 or no colours) and its glyph (code page 437 as Unicode,
// or the terminal's line-drawing set where the locale is not UTF-8).
#pragma once

#include <array>

#include "console/colours.h"
#include "console/console.h"
#include "console/writer.h"

namespace terminal {

// The eight colours of an 8- or 16-colour terminal, by their numbers in
// setaf and setab (the bright ones are these plus eight).
namespace ansi {
inline constexpr short kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kMagenta = 5, kCyan = 6, kWhite = 7;
}  // namespace ansi

// What an 8-colour terminal shows for PC foreground `fg` on PC background
// `bg`: one of its colours (ansi::), and whether it goes out in bold.
struct EightColour {
  short colour;
  bool bold;
};
EightColour OnEightColours(int fg, int bg);

// The video attributes the game may use, as bits of its own.
inline constexpr unsigned kBold = 1, kDim = 2, kUnderline = 4, kReverse = 8, kItalic = 16;
inline constexpr unsigned kEveryAttribute = kBold | kDim | kUnderline | kReverse | kItalic;

// The colours a terminal may have, by what the game makes of them.
inline constexpr int kEightColours = 8, kSixteenColours = 16, kPaletteColours = 256, kDirectColours = 1 << 24;

// What a terminal can show, as its terminfo description says.
struct Abilities {
  int colours = 0;          // 0 (none, or NO_COLOR), 8, 16, 256 or kDirectColours
  unsigned attributes = 0;  // the video attributes it has
  unsigned withColour = 0;  // those of them it can show in colour (all but its no_color_video)
};

// The look of a cell of PC foreground `fg` on PC background `bg` with `mark`
// on a terminal with `abilities`. Every meaning the game shows by colour gets a
// look of its own wherever it can meet another: the four states of a letter
// (plain, known, crossed off, tried) and the extra occurrences of a known
// letter are pairwise different, and so are a focus frame and an idle one, as
// far as the terminal's attributes allow. Without colours they come from the
// attributes alone; with colours the tried letters add one to light blue.
// On a terminal of 256 colours (or direct colour) the sixteen PC colours are
// entries of the 256-colour palette (or their RGB values), chosen so that
// every letter state reads whatever sixteen-colour theme the player has.
Pen LookOf(int fg, int bg, colour::Mark mark, const Abilities& abilities);

// The 256-colour palette entry each PC colour takes on a 256-colour terminal.
extern const std::array<int, 16> kPaletteOfPc;
// The RGB value (0xRRGGBB) of an entry of xterm's 256-colour palette.
int XtermRgb(int index);

// What the terminal with capabilities `caps` can show, with NO_COLOR heeded.
Abilities ReadAbilities(const Capabilities& caps);

// Works out the look of every cell colour for a terminal with `abilities`.
void SetUpColours(const Abilities& abilities);

// What the terminal shows for `cell`: its glyph in its look. Every cell goes
// out as its glyph, never as its raw byte: in a UTF-8 locale (`utf8`) the
// Unicode character of its code, otherwise a line-drawing character for a
// box-drawing glyph, the character itself for plain ASCII, < and > for « and
// », and ? for the rest. Codes 0 and 255 are blanks.
TermCell Shown(const console::Cell& cell, bool utf8);

// What Shown reads, worked out once: every code's glyph, in a UTF-8 locale
// and outside one, and every cell colour's pen, by mark, foreground and
// background (SetUpColours fills them in). For the driver's loop over cells,
// which takes them once per update.
inline constexpr int kCodes = 256, kMarks = 2, kForegrounds = 16, kBackgrounds = 8;
struct ShownTables {
  std::array<std::array<TermCell, kCodes>, 2> glyphs;  // [utf8][code]
  std::array<std::array<std::array<Pen, kBackgrounds>, kForegrounds>, kMarks> pens;
};
const ShownTables& Tables();

inline TermCell ShownFrom(const ShownTables& t, const console::Cell& cell, bool utf8) {
  TermCell out = t.glyphs[utf8 ? 1 : 0][cell.ch];
  out.pen =
      t.pens[static_cast<int>(cell.mark) & (kMarks - 1)][cell.fg & (kForegrounds - 1)][cell.bg & (kBackgrounds - 1)];
  // Underline and reverse would show on a blank, which means nothing: a
  // blank keeps only its colours.
  if (out.length == 1 && out.bytes[0] == ' ') out.pen.attributes &= ~(kUnderline | kReverse);
  return out;
}

}  // namespace terminal
