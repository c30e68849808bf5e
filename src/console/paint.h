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

// What an erase leaves in the background of `pen`: a blank with no
// foreground (the terminal's own, which a blank does not show).
inline TermCell Erased(const Pen& pen) {
  TermCell c;
  c.pen.bg = pen.bg;
  return c;
}
inline bool IsErased(const TermCell& c) { return IsBlank(c) && c.pen.fg < 0 && c.pen.attributes == 0; }

// Whether the terminal showing `shown` shows `want` already: the same cell,
// or an erased blank where a blank on its background is wanted (nothing of
// the wanted pen would show on it). Other blanks keep their pen, so that
// the terminal's cells are the same whichever way they were reached.
inline bool SameLook(const TermCell& shown, const TermCell& want) {
  if (shown == want) return true;
  constexpr unsigned kShowsOnBlank = kUnderline | kReverse;
  return IsErased(shown) && IsBlank(want) && shown.pen.bg == want.pen.bg && (want.pen.attributes & kShowsOnBlank) == 0;
}

// Puts `cell` at column `x` of line `y`, whose image is `line`, where the
// terminal shows another there. `want`, where given, is what the line's
// columns from `wantFrom` on should show.
void Update(Writer& writer, TermCell* line, int y, int x, const TermCell& cell, const TermCell* want = nullptr,
            int wantFrom = 0);

// Brings columns `x` to `x + n - 1` of line `y` to `want[0]` to `want[n - 1]`.
void PaintSpan(Writer& writer, TermCell* line, int y, int x, const TermCell* want, int n);

}  // namespace terminal
