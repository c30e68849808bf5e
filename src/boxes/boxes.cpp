// SPDX-License-Identifier: MIT
#include "boxes/boxes.h"

#include <stdexcept>
#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "console/glyphs.h"
#include "console/keywait.h"

namespace boxes {
namespace {

constexpr int kBoxCount = 11;

// Four numbers a box, box 1 first, each group in the order Left, Right, Top, Bottom.
constexpr int kBoxData[4 * kBoxCount] = {
    4,  15, 1,  22,  // 1 guess list
    19, 32, 1,  5,   // 2 your guess
    41, 57, 1,  5,   // 3 known letters
    65, 73, 1,  5,   // 4 score
    19, 73, 6,  10,  // 5 possible letters
    19, 73, 11, 15,  // 6 untried letters
    19, 73, 16, 22,  // 7 notes
    1,  79, 23, 25,  // 8 message line
    20, 60, 5,  20,  // 9 main menu
    15, 65, 7,  18,  // 10 word list menu
    20, 60, 11, 13,  // 11 play again
};

BoxRect BoxTable[kBoxCount];

// The box of number n; a number outside the table is a fault of the caller
// and stops with a message naming it.
const BoxRect& Box(int n) {
  if (n < 1 || n > kBoxCount)
    throw std::out_of_range("box number " + std::to_string(n) + " is outside 1 to " + std::to_string(kBoxCount));
  return BoxTable[n - 1];
}

}  // namespace

void LoadBoxTable() {
  const int* p = kBoxData;
  for (BoxRect& box : BoxTable) {
    box.Left = *p++;
    box.Right = *p++;
    box.Top = *p++;
    box.Bottom = *p++;
  }
}

BoxRect GetBoxRect(int n) { return Box(n); }

void DrawFrame(int n, int frameColour) {
  const BoxRect& b = Box(n);
  console::SetColour(frameColour, colour::Background, colour::Background);
  const std::string line(b.Right - b.Left - 1, glyph::FrameHorizontal);
  console::MoveCursor(b.Top, b.Left, false);
  console::PutText(glyph::FrameTopLeft + line + glyph::FrameTopRight);
  const std::string side(1, glyph::FrameVertical);
  for (int r = b.Top + 1; r <= b.Bottom - 1; ++r) {
    console::MoveCursor(r, b.Left, false);
    console::PutText(side);
    console::MoveCursor(r, b.Right, false);
    console::PutText(side);
  }
  console::MoveCursor(b.Bottom, b.Left, false);
  console::PutText(glyph::FrameBottomLeft + line + glyph::FrameBottomRight);
}

void DrawFrameRed(int n) { DrawFrame(n, colour::Focus); }
void DrawFrameWhite(int n) { DrawFrame(n, colour::Text); }

int HalfToEven(int twice) {
  // Floor division first, so negative values round the same way as positive ones.
  const int down = twice >= 0 ? twice / 2 : -((-twice + 1) / 2);
  if (twice % 2 == 0) return down;
  return down % 2 == 0 ? down : down + 1;
}

void PrintCentered(const BoxRect& box, std::string_view text, int row) {
  const int length = static_cast<int>(text.size());
  const int column = HalfToEven(2 * box.Left + box.Right - box.Left - length);
  console::MoveCursor(box.Top + row, column, false);
  console::PutText(text);
}

char ShowMenu(int n, const BoxRect& box, std::span<const MenuLine> lines, char first, char last) {
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  DrawFrameWhite(n);  // leaves bright white on blue for the lines
  for (const MenuLine& line : lines) PrintCentered(box, line.Text, line.Row);
  return console::WaitForChoice(first, last);
}

}  // namespace boxes
