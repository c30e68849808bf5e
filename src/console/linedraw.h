// SPDX-License-Identifier: MIT
// The glyph tables of a terminal's line-drawing set: the VT100 character each
// box-drawing glyph takes, and the ASCII stand-in where the set lacks it.
#pragma once

namespace terminal {

// The VT100 line-drawing character (acsc's first of a pair) for a box-drawing
// glyph, 0 for other glyphs.
char LineDrawingFor(char32_t glyph);
// The ASCII stand-in for VT100 line-drawing character `vt100` where the
// terminal has no line drawing for it.
char AsciiStandIn(char vt100);

}  // namespace terminal
