// SPDX-License-Identifier: MIT
// Which model row a terminal one row short does without.
#include "console/console.h"
#include "console/cp437.h"

namespace console {
namespace {

// Code page 437 codes 179 to 218 draw frame lines (single and double).
constexpr unsigned char kFirstFrameCode = 179;
constexpr unsigned char kLastFrameCode = 218;

// A blank is any code that shows as one (the blank itself, codes 0 and 255).
bool FrameOrBlank(unsigned char ch) { return ToUnicode(ch) == U' ' || (ch >= kFirstFrameCode && ch <= kLastFrameCode); }

bool Spare(int row) {
  if (CursorVisible() && CursorRow() == row) return false;
  for (const Cell& cell : RowAt(row))
    if (!FrameOrBlank(cell.ch)) return false;
  return true;
}

}  // namespace

int HiddenRow() {
  if (ShownRows() == kRows) return 0;
  // From the bottom up: the message line's bottom frame line on the play
  // screen, the blank last row of the menus, the empty message line where the
  // tour's prompt stands on the frame line below it.
  for (int row = kRows; row >= 1; --row)
    if (Spare(row)) return row;
  // Only a screen of scrolled lines that filled every row before the
  // terminal became short: the oldest line goes, as on a terminal that scrolls.
  return CursorVisible() && CursorRow() == 1 ? kRows : 1;
}

}  // namespace console
