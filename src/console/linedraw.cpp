// SPDX-License-Identifier: MIT
#include "console/linedraw.h"

namespace terminal {

// Two lookups used in turn: the first folds single, double and mixed strokes of one shape into one
// VT100 letter, and the second turns that letter into plain ASCII. '╔' and '┌' both give 'l',
// which then becomes '+'.
char LineDrawingFor(char32_t glyph) {
  switch (glyph) {
    case U'│':
    case U'║': return 'x';
    case U'─':
    case U'═': return 'q';
    case U'┌':
    case U'╔':
    case U'╒':
    case U'╓': return 'l';
    case U'┐':
    case U'╗':
    case U'╖':
    case U'╕': return 'k';
    case U'└':
    case U'╚':
    case U'╙':
    case U'╘': return 'm';
    case U'┘':
    case U'╝':
    case U'╜':
    case U'╛': return 'j';
    case U'├':
    case U'╠':
    case U'╞':
    case U'╟': return 't';
    case U'┤':
    case U'╣':
    case U'╡':
    case U'╢': return 'u';
    case U'┬':
    case U'╦':
    case U'╤':
    case U'╥': return 'w';
    case U'┴':
    case U'╩':
    case U'╧':
    case U'╨': return 'v';
    case U'┼':
    case U'╬':
    case U'╫':
    case U'╪': return 'n';
    case U'░':
    case U'▒':
    case U'▓': return 'a';
    case U'█':
    case U'▄':
    case U'▌':
    case U'▐':
    case U'▀': return '0';
    // The number 0, which GlyphOf tests as false, not the character '0' that the blocks give.
    default: return 0;
  }
}

// The stand-ins ncurses gives where a terminal has no line drawing.
char AsciiStandIn(char vt100) {
  switch (vt100) {
    case 'x': return '|';
    case 'q': return '-';
    case 'a': return ':';
    case '0': return '#';
    // Corners, tees and the crossing all end here.
    default: return '+';
  }
}

}  // namespace terminal
