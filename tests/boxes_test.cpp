// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "boxes/boxes.h"
#include "console/console.h"
#include "console/glyphs.h"
#include "screen.h"

// Checks the fixed table of box rectangles, the frames drawn from it and the rounding of halves.
// The frame tests draw into the console's shared screen state and then read back cells, colours
// and the cursor. That state outlasts a test, so the fixture starts each of its tests on a blank
// screen. The rounding test touches no screen and does without the fixture.
class BoxesTest : public ::testing::Test {
 protected:
  void SetUp() override { StartBlankScreen(); }
};

TEST_F(BoxesTest, TableHoldsEveryBoxInFieldOrder) {
  struct Case {
    int n, top, bottom, left, right;
  } cases[] = {{1, 1, 22, 4, 15},  {2, 1, 5, 19, 32},   {3, 1, 5, 41, 57},   {4, 1, 5, 65, 73},
               {5, 6, 10, 19, 73}, {6, 11, 15, 19, 73}, {7, 16, 22, 19, 73}, {8, 23, 25, 1, 79},
               {9, 5, 20, 20, 60}, {10, 7, 18, 15, 65}, {11, 11, 13, 20, 60}};
  for (const Case& c : cases) {
    const boxes::BoxRect b = boxes::GetBoxRect(c.n);
    EXPECT_EQ(b.Top, c.top) << c.n;
    EXPECT_EQ(b.Bottom, c.bottom) << c.n;
    EXPECT_EQ(b.Left, c.left) << c.n;
    EXPECT_EQ(b.Right, c.right) << c.n;
  }
}

TEST_F(BoxesTest, FrameOfBox9InBrightWhiteOnBlue) {
  boxes::DrawFrameWhite(9);
  // A cell is given as character code, foreground and background; 201, 187, 200 and 188 are the
  // double-line corners of code page 437, 205 and 186 its horizontal and vertical lines.
  EXPECT_EQ(console::CellAt(5, 20), (console::Cell{201, 15, 1}));
  EXPECT_EQ(console::CellAt(5, 60), (console::Cell{187, 15, 1}));
  EXPECT_EQ(console::CellAt(20, 20), (console::Cell{200, 15, 1}));
  EXPECT_EQ(console::CellAt(20, 60), (console::Cell{188, 15, 1}));
  for (int c = 21; c <= 59; ++c) {
    EXPECT_EQ(console::CellAt(5, c), (console::Cell{205, 15, 1}));
    EXPECT_EQ(console::CellAt(20, c), (console::Cell{205, 15, 1}));
  }
  for (int r = 6; r <= 19; ++r) {
    EXPECT_EQ(console::CellAt(r, 20), (console::Cell{186, 15, 1}));
    EXPECT_EQ(console::CellAt(r, 60), (console::Cell{186, 15, 1}));
    EXPECT_EQ(console::CellAt(r, 40), (console::Cell{' ', 15, 1}));
  }
  // Box 9 spans columns 20 to 60, so columns 19 and 61 are the first ones outside and must stay
  // blank.
  EXPECT_EQ(console::CellAt(5, 19).ch, ' ');
  EXPECT_EQ(console::CellAt(5, 61).ch, ' ');
}

TEST_F(BoxesTest, FrameLeavesItsColourAndAHiddenCursorAfterTheCorner) {
  boxes::DrawFrameRed(4);
  EXPECT_EQ(console::Foreground(), 4);
  EXPECT_EQ(console::Background(), 1);
  EXPECT_EQ(console::Border(), 1);
  // The bottom right corner of box 4 is at row 5, column 73, and is drawn last, which leaves the
  // cursor one column further on.
  EXPECT_EQ(console::CursorRow(), 5);
  EXPECT_EQ(console::CursorCol(), 74);
  EXPECT_FALSE(console::CursorVisible());
  EXPECT_EQ(console::TextAt(1, 66, 7), std::string(7, static_cast<char>(205)));
}

TEST_F(BoxesTest, Box8BottomLineEndsAtColumn80WithoutScrolling) {
  console::MoveCursor(1, 1, false);
  // The text in row 1 would move or vanish if drawing on row 25 scrolled the screen.
  console::PutText("marker");
  boxes::DrawFrameWhite(8);
  EXPECT_EQ(console::CursorRow(), 25);
  EXPECT_EQ(console::CursorCol(), 80);
  EXPECT_EQ(console::TextAt(1, 1, 6), "marker");
  EXPECT_EQ(console::CellAt(25, 1).ch, static_cast<unsigned char>(glyph::FrameBottomLeft));
  EXPECT_EQ(console::CellAt(25, 79).ch, static_cast<unsigned char>(glyph::FrameBottomRight));
  EXPECT_EQ(console::CellAt(25, 80).ch, ' ');
  EXPECT_EQ(console::TextAt(25, 2, 77), std::string(77, static_cast<char>(205)));
}

TEST_F(BoxesTest, RedrawingInAnotherColourLeavesTheInsideUntouched) {
  boxes::DrawFrameWhite(11);
  console::SetColour(colour::Yellow, colour::Blue, colour::Blue);
  console::MoveCursor(12, 22, false);
  console::PutText("inside");
  const std::string before = console::DumpText();
  boxes::DrawFrameRed(11);
  EXPECT_EQ(console::CellAt(12, 20).fg, colour::Red);
  EXPECT_EQ(console::CellAt(12, 22), (console::Cell{'i', 14, 1}));
  boxes::DrawFrameWhite(11);
  EXPECT_EQ(console::CellAt(12, 20).fg, colour::White);
  EXPECT_EQ(console::CellAt(12, 22), (console::Cell{'i', 14, 1}));
  // The last redraw is white again, as when `before` was taken, so the two dumps can be compared
  // whole.
  EXPECT_EQ(console::DumpText(), before);
}

TEST(HalfToEven, RoundsToNearestWithHalvesToEven) {
  struct Case {
    // The argument is twice the value to round: 73 means 36.5 and gives 36, 59 means 29.5 and
    // gives 30, and -3 means -1.5 and gives -2.
    int twice, half;
  } cases[] = {{73, 36}, {59, 30}, {65, 32}, {75, 38}, {56, 28}, {49, 24}, {51, 26},
               {4, 2},   {0, 0},   {-1, 0},  {-3, -2}, {-4, -2}, {1, 0},   {3, 2}};
  for (const Case& c : cases) EXPECT_EQ(boxes::HalfToEven(c.twice), c.half) << c.twice;
}

TEST_F(BoxesTest, ABoxNumberOutsideTheTableStopsAndNamesIt) {
  // 0 and 12 lie directly beside the valid range 1 to 11.
  for (int n : {0, 12, -1}) {
    const std::string named = "box number " + std::to_string(n) + " is outside 1 to 11";
    try {
      boxes::GetBoxRect(n);
      ADD_FAILURE() << "box " << n << " was given";
    } catch (const std::out_of_range& e) { EXPECT_EQ(e.what(), named); }
    EXPECT_THROW(boxes::DrawFrameWhite(n), std::out_of_range) << n;
  }
  const std::string before = console::DumpText();
  EXPECT_THROW(boxes::DrawFrameRed(12), std::out_of_range);
  EXPECT_EQ(console::DumpText(), before);  // nothing drawn
}
