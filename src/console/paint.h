// SPDX-License-Identifier: MIT
// Cells onto the terminal: what the driver's image of the terminal shows is
// brought to what it should show through the writer, cell by cell, with
// runs of one cell erased or repeated where the terminal can and that is
// shorter.
#pragma once

#include "console/looks.h"
#include "console/writer.h"

namespace terminal {

// A blank: one space, outside the line-drawing set.
inline bool IsBlank(const TermCell& c) { return !c.lineDrawing && c.length == 1 && c.bytes[0] == ' '; }

// Whether the two cells look the same: equal, or both blank on the same
// background with nothing on them that would show (the foreground of a blank
// does not).
inline bool SameLook(const TermCell& a, const TermCell& b) {
  if (a == b) return true;
  constexpr unsigned kShowsOnBlank = kUnderline | kReverse;
  return IsBlank(a) && IsBlank(b) && a.pen.bg == b.pen.bg &&
         ((a.pen.attributes | b.pen.attributes) & kShowsOnBlank) == 0;
}

// Puts `cell` at column `x` of line `y`, whose image is `line`, where the
// terminal shows another there.
void Update(Writer& writer, TermCell* line, int y, int x, const TermCell& cell);

// Brings columns `x` to `x + n - 1` of line `y` to `want[0]` to `want[n - 1]`.
void PaintSpan(Writer& writer, TermCell* line, int y, int x, const TermCell* want, int n);

}  // namespace terminal
