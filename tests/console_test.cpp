// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <limits>

#include "console/console.h"
#include "console/cp437.h"
#include "screen.h"

using namespace testing_keys;

// Exercises the console through its free functions: a test sets colours, cursor and text or queues
// keys, then reads back cells, text, cursor position and returned strings. The screen, colours,
// cursor and shown row count are state shared by these calls, so the fixture resets the console
// before each test. Rows and columns count from 1, up to 25 and 80. The Cp437 tests at the end
// only convert between codes and glyphs, so they do without the fixture.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { console::Reset(); }
};

TEST_F(ConsoleTest, ClearScreenFillsWithTheCurrentBackgroundAndHomesTheCursor) {
  console::SetColour(colour::White, colour::Blue, colour::Blue);
  // An x and the cursor are put away from the corner first, so a clear that left either of them
  // alone would fail the checks below.
  console::MoveCursor(10, 10, false);
  console::PutText("x");
  console::ClearScreen();
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(console::CellAt(r, c), (console::Cell{' ', 15, 1}));
  EXPECT_EQ(console::CursorRow(), 1);
  EXPECT_EQ(console::CursorCol(), 1);
}

TEST_F(ConsoleTest, TwoArgumentSetColourKeepsTheBorder) {
  console::SetColour(colour::White, colour::Blue, colour::Blue);
  // Foreground goes from 15 to 7 and background from 1 to 0, while the border keeps the 1 of the
  // three-argument call.
  console::SetColour(colour::LightGrey, colour::Black);
  EXPECT_EQ(console::Foreground(), 7);
  EXPECT_EQ(console::Background(), 0);
  EXPECT_EQ(console::Border(), 1);
}

TEST_F(ConsoleTest, PutTextWritesInCurrentColoursAndMovesTheCursor) {
  console::SetColour(colour::Yellow, colour::Blue, colour::Blue);
  console::MoveCursor(3, 5, true);
  console::PutText("AB");
  EXPECT_EQ(console::CellAt(3, 5), (console::Cell{'A', 14, 1}));
  EXPECT_EQ(console::CellAt(3, 6), (console::Cell{'B', 14, 1}));
  // Two characters written from column 5 leave the cursor on column 7, one past the last of them.
  EXPECT_EQ(console::CursorCol(), 7);
  EXPECT_TRUE(console::CursorVisible());
}

TEST_F(ConsoleTest, AMarkGoesWithTheTextUntilTheNextSetColour) {
  const colour::Mark tried = colour::Mark::kTried;
  console::SetColour(colour::LightBlue, colour::Blue, colour::Blue);
  console::MoveCursor(3, 5, false);
  // The mark has to be set after SetColour, which drops it. Cells keep the mark they were written
  // with, so A and B stay marked when C is written without one.
  console::SetMark(tried);
  console::PutText("AB");
  console::SetColour(colour::LightBlue, colour::Blue, colour::Blue);  // the same colour, and no mark
  console::PutText("C");
  EXPECT_EQ(console::CellAt(3, 5), (console::Cell{'A', 9, 1, tried}));
  EXPECT_EQ(console::CellAt(3, 6), (console::Cell{'B', 9, 1, tried}));
  EXPECT_EQ(console::CellAt(3, 7), (console::Cell{'C', 9, 1}));
  // A cleared screen holds no mark, even with one set.
  console::SetMark(tried);
  console::ClearScreen();
  EXPECT_EQ(console::CellAt(3, 5).mark, colour::Mark::kNone);
}

// The bell code counts as one ring and uses no column: X still lands on column 10 and the cursor
// stops on 11.
TEST_F(ConsoleTest, BellRingsWithoutTakingACell) {
  console::MoveCursor(2, 10, false);
  console::PutText("\aX");
  EXPECT_EQ(console::BellCount(), 1);
  EXPECT_EQ(console::TextAt(2, 10, 1), "X");
  EXPECT_EQ(console::CursorCol(), 11);
}

// The line end on row 25 moves each row up by one: "top" is lost, "second" goes from row 2 to 1
// and "bottom" from 25 to 24. Row 25 comes up blank with the cursor at its start.
TEST_F(ConsoleTest, PutLineOnTheBottomRowScrollsTheWholeScreen) {
  console::MoveCursor(1, 1, false);
  console::PutText("top");
  console::MoveCursor(2, 1, false);
  console::PutText("second");
  console::MoveCursor(25, 1, false);
  console::PutLine("bottom");
  EXPECT_EQ(console::TextAt(1, 1, 6), "second");
  EXPECT_EQ(console::TextAt(24, 1, 6), "bottom");
  EXPECT_EQ(console::TextAt(25, 1, 6), "      ");
  EXPECT_EQ(console::CursorRow(), 25);
  EXPECT_EQ(console::CursorCol(), 1);
}

// Row 24 is the last one whose line end needs no scroll, so the x stays where it was written.
TEST_F(ConsoleTest, PutLineAboveTheBottomMovesToTheNextRow) {
  console::MoveCursor(24, 5, false);
  console::PutLine("x");
  EXPECT_EQ(console::CursorRow(), 25);
  EXPECT_EQ(console::CursorCol(), 1);
  EXPECT_EQ(console::TextAt(24, 5, 1), "x");
}

// The b fills the very last cell, and the wrap waits for a further character. A scroll at once
// would push "keep" off row 1.
TEST_F(ConsoleTest, WritingColumn80OfTheBottomRowDoesNotScrollUntilMoreFollows) {
  console::MoveCursor(1, 1, false);
  console::PutText("keep");
  console::MoveCursor(25, 79, false);
  console::PutText("ab");
  EXPECT_EQ(console::TextAt(1, 1, 4), "keep");
  EXPECT_EQ(console::TextAt(25, 79, 2), "ab");
}

// With 24 rows shown, a line end on row 24 scrolls rows 1 to 24 by themselves: "last" moves to row
// 23, row 24 turns blank and row 25 is untouched.
TEST_F(ConsoleTest, OnAShortTerminalALineEndOnItsLastRowScrollsOnlyTheRowsAbove) {
  console::SetShownRows(console::kShortRows);
  console::MoveCursor(1, 1, false);
  console::PutText("top");
  console::MoveCursor(2, 1, false);
  console::PutText("second");
  console::MoveCursor(25, 1, false);
  console::PutText("kept");
  console::MoveCursor(24, 1, false);
  console::PutLine("last");
  EXPECT_EQ(console::TextAt(1, 1, 6), "second");
  EXPECT_EQ(console::TextAt(23, 1, 4), "last");
  EXPECT_EQ(console::TextAt(24, 1, 4), "    ");
  EXPECT_EQ(console::TextAt(25, 1, 4), "kept");
  EXPECT_EQ(console::CursorRow(), 24);
  // The bottom row still scrolls the whole screen.
  console::MoveCursor(25, 1, false);
  console::PutLine();
  EXPECT_EQ(console::TextAt(24, 1, 4), "kept");
  EXPECT_EQ(console::CursorRow(), 25);
}

// 24 is the one short height accepted. 23, 26 and 0 all fall back to the full 25 rows, and a
// hidden row of 0 means that none is left out.
TEST_F(ConsoleTest, OnlyARowShortOfTheScreenLeavesARowOut) {
  EXPECT_EQ(console::HiddenRow(), 0);
  for (int rows : {console::kShortRows - 1, console::kRows + 1, 0}) {
    console::SetShownRows(rows);
    EXPECT_EQ(console::ShownRows(), console::kRows) << rows;
    EXPECT_EQ(console::HiddenRow(), 0) << rows;
  }
  console::SetShownRows(console::kShortRows);
  EXPECT_EQ(console::ShownRows(), console::kShortRows);
  // Reset has to restore the row count too, or a short screen would carry over into the next test.
  console::Reset();
  EXPECT_EQ(console::ShownRows(), console::kRows);
}

// Which row a terminal one row short leaves out, for a screen written by `draw`.
struct SpareCase {
  const char* what;
  // A plain function pointer is enough, because the lambdas in the table capture nothing and
  // convert to it.
  void (*draw)();
  // The row HiddenRow must give once `draw` has run, counted from 1.
  int hidden;
};

// Leaves the cursor hidden, so with this screen alone the cursor has no say in which row is left
// out.
void TextOnEveryRow() {
  for (int r = 1; r <= console::kRows; ++r) {
    console::MoveCursor(r, 40, false);
    console::PutText("x");
  }
}

// The lowest row with neither text nor the shown cursor is expected. When text fills every row the
// answer is row 1, or row 25 if the shown cursor stands on row 1.
const SpareCase kSpareCases[] = {
    {"a blank screen", [] {}, 25},
    {"text on the bottom row",
     [] {
       console::MoveCursor(25, 80, false);
       console::PutText("x");
     },
     24},
    {"the shown cursor on the bottom row", [] { console::MoveCursor(25, 1, true); }, 24},
    {"a hidden cursor on the bottom row", [] { console::MoveCursor(25, 1, false); }, 25},
    {"frame lines, codes 0 and 255",
     [] {
       console::MoveCursor(25, 1, false);
       console::PutText("\xc9\xcd\xbb\xba\xc8\xbc\xb3\xc4\xda\xd9");
       // Built as a std::string from two characters, since a code 0 inside a plain literal would
       // end the text before it was written.
       console::PutText(std::string{'\0', '\xff'});
     },
     25},
    {"the highlight marks on the bottom row",
     [] {
       // Code 0xAF is the » glyph. It counts as text, unlike the frame lines of the case before.
       console::MoveCursor(25, 1, false);
       console::PutText("\xaf");
     },
     24},
    {"a block on the bottom row",
     [] {
       console::MoveCursor(25, 1, false);
       console::PutText("\xdb");
     },
     24},
    {"text on rows 25 and 24, a frame line on 23",
     [] {
       // One letter between frame lines makes row 24 a text row, so the choice moves up to row 23,
       // which holds frame lines only.
       console::MoveCursor(25, 1, false);
       console::PutText("a");
       console::MoveCursor(24, 1, false);
       console::PutText("\xba b \xba");
       console::MoveCursor(23, 1, false);
       console::PutText("\xc9\xcd\xbb");
     },
     23},
    {"text on every row", TextOnEveryRow, 1},
    {"text on every row, the shown cursor on row 1",
     [] {
       // The cursor is placed last, because TextOnEveryRow moves and hides it.
       TextOnEveryRow();
       console::MoveCursor(1, 1, true);
     },
     25},
};

TEST_F(ConsoleTest, TheRowLeftOutIsTheLowestOfFrameLinesAndBlanksWithoutTheShownCursor) {
  for (const SpareCase& c : kSpareCases) {
    // Every case starts afresh, as the one before left its text and cursor behind. The short
    // height must be set after this call, which goes back to 25 rows.
    console::Reset();
    console::SetColour(colour::White, colour::Blue, colour::Blue);
    console::ClearScreen();
    console::SetShownRows(console::kShortRows);
    c.draw();
    EXPECT_EQ(console::HiddenRow(), c.hidden) << c.what;
  }
}

TEST_F(ConsoleTest, ReadingOutsideTheScreenGivesAFixedBlankCell) {
  console::SetColour(colour::White, colour::Blue, colour::Blue);
  console::ClearScreen();
  // One step past each edge, then a place far outside. Only the first element names std::pair: the
  // list's element type is deduced from it, and the bare braces follow.
  for (const auto& [row, col] : {std::pair{0, 1}, {1, 0}, {26, 1}, {1, 81}, {-5, 100}})
    EXPECT_EQ(console::CellAt(row, col), console::Cell{}) << row << "," << col;
  // Text read from a row that does not exist still has the length asked for, all blanks.
  EXPECT_EQ(console::TextAt(0, 1, 3), std::string(3, ' '));
}

TEST_F(ConsoleTest, PutNumberHasSignOrBlankAndATrailingBlank) {
  console::MoveCursor(1, 1, false);
  console::PutNumber(42);
  console::PutNumber(-7);
  console::PutNumber(0);
  // The three pieces are " 42 ", "-7 " and " 0 ", ten characters together.
  EXPECT_EQ(console::TextAt(1, 1, 10), " 42 -7  0 ");
  // The extremes of int: the sign is not made by negating the number.
  console::MoveCursor(2, 1, false);
  console::PutNumber(std::numeric_limits<int>::min());
  console::PutNumber(std::numeric_limits<int>::max());
  EXPECT_EQ(console::TextAt(2, 1, 24), "-2147483648  2147483647 ");
}

// The number is right-aligned in the # places and the rest of the template is kept: 35 in "-----
// ###" gives "-----  35". The field also ends its line, so the cursor goes from row 5 to the start
// of row 6.
TEST_F(ConsoleTest, PutNumberFieldTemplates) {
  struct Case {
    const char* tmpl;
    int n;
    const char* shown;
  } cases[] = {{"###", 0, "  0"},
               {"###", 130, "130"},
               {" ###", 5, "   5"},
               {"----- ###", 100, "----- 100"},
               {"----- ###", 35, "-----  35"}};
  for (const Case& c : cases) {
    console::MoveCursor(5, 10, false);
    console::PutNumberField(c.tmpl, c.n);
    EXPECT_EQ(console::TextAt(5, 10, static_cast<int>(std::string(c.shown).size())), c.shown) << c.tmpl << " " << c.n;
    EXPECT_EQ(console::CursorRow(), 6);
    EXPECT_EQ(console::CursorCol(), 1);
  }
}

// An empty script gives a poll the empty string, where a wait throws OutOfKeys.
TEST_F(ConsoleTest, PollKeyIsEmptyWhenNothingWaits) {
  EXPECT_EQ(console::PollKey(), "");
  Queue("a");
  EXPECT_EQ(console::PollKey(), "a");
  EXPECT_EQ(console::PollKey(), "");
}

// A pause in the script is "no key waiting" for a poll, and nothing at all
// for a wait, which goes on to the key after it.
TEST_F(ConsoleTest, APauseEndsAPollButAWaitPassesOverIt) {
  Queue("a", Pause, "b");
  EXPECT_EQ(console::PollKey(), "a");
  EXPECT_EQ(console::PollKey(), "");
  // The empty poll before this used up the pause, so b is now next.
  EXPECT_EQ(console::PollKey(), "b");
  Queue(Pause, Pause, "c");
  EXPECT_EQ(console::WaitKey(), "c");
  Queue(Pause, Up);
  EXPECT_EQ(console::WaitChar(), '\0');
  EXPECT_EQ(console::WaitChar(), console::kUp);
  Queue(Pause);
  // With only a pause left, the wait passes over it, finds the script at its end and throws.
  EXPECT_THROW(console::WaitKey(), console::OutOfKeys);
}

// The second half of Up is kept for the next call, ahead of the x queued after it.
TEST_F(ConsoleTest, WaitCharGivesAnExtendedKeyAsZeroThenItsScanCode) {
  Queue(Up, "x");
  EXPECT_EQ(console::WaitChar(), '\0');
  EXPECT_EQ(console::WaitChar(), console::kUp);
  EXPECT_EQ(console::WaitChar(), 'x');
  EXPECT_THROW(console::WaitChar(), console::OutOfKeys);
}

TEST_F(ConsoleTest, WaitKeyReturnsAnExtendedKeyWhole) {
  Queue(Down);
  EXPECT_EQ(console::WaitKey(), Down);
}

// Backspace takes the x away and c is written in its place at column 9. Up adds nothing to the
// line, and Enter moves the cursor to the next row.
TEST_F(ConsoleTest, InputLineEchoesAndBackspaceErases) {
  console::MoveCursor(3, 1, false);
  Queue("abx", Backspace, "c", Up, Enter);
  EXPECT_EQ(console::InputLine("Word? "), "abc");
  EXPECT_EQ(console::TextAt(3, 1, 10), "Word? abc ");
  EXPECT_EQ(console::CursorRow(), 4);
  EXPECT_EQ(console::CursorCol(), 1);
}

// With nothing typed, both Backspaces do nothing, so z lands on column 3, right after the prompt.
TEST_F(ConsoleTest, InputLineBackspaceOnEmptyLineKeepsThePrompt) {
  console::MoveCursor(3, 1, false);
  Queue(Backspace, Backspace, "z", Enter);
  EXPECT_EQ(console::InputLine("> "), "z");
  EXPECT_EQ(console::TextAt(3, 1, 3), "> z");
}

// A terminal gives Ctrl+Space (and Ctrl+@) as a lone code 0: a key of its own,
// not the first half of an extended key, so the key after it is still typed.
TEST_F(ConsoleTest, InputLineKeepsTheKeyAfterALoneCodeZero) {
  console::MoveCursor(3, 1, false);
  // The key is built with a length of 1, because a string made from the literal "\0" would be
  // empty.
  console::QueueKeys({std::string(1, '\0'), "a", Up, "b", Enter});
  EXPECT_EQ(console::InputLine("> "), "ab");
  EXPECT_EQ(console::TextAt(3, 1, 5), "> ab ");
}

// The line ends with its row: what the row shows is what is read, and
// Backspace erases the character that is shown last.
TEST_F(ConsoleTest, InputLineStopsAtTheEndOfTheRow) {
  // The prompt takes 4 of the 80 columns, which leaves room for 76 characters. The x's fill the
  // row, and y and z are dropped.
  console::MoveCursor(3, 1, false);
  console::QueueKeys(Keys({std::string(76, 'x'), "yz", Enter}));
  EXPECT_EQ(console::InputLine("==> "), std::string(76, 'x'));
  EXPECT_EQ(console::TextAt(3, 77, 4), "xxxx");
  EXPECT_EQ(console::CursorRow(), 4);

  // On a full row, Backspace frees column 80 and q takes it, so columns 78 to 80 read "xxq".
  console::MoveCursor(10, 1, false);
  console::QueueKeys(Keys({std::string(76, 'x'), Backspace, "q", Enter}));
  EXPECT_EQ(console::InputLine("==> "), std::string(75, 'x') + "q");
  EXPECT_EQ(console::TextAt(10, 78, 3), "xxq");
}

TEST(Cp437, TableMatchesTheGlyphsTheGameDraws) {
  struct Case {
    unsigned char code;
    char32_t glyph;
  } cases[] = {{201, U'╔'}, {187, U'╗'}, {200, U'╚'}, {188, U'╝'}, {186, U'║'}, {205, U'═'},
               {175, U'»'}, {174, U'«'}, {0, U' '},   {255, U' '}, {'A', U'A'}, {1, U'☺'},
               {127, U'⌂'}, {128, U'Ç'}, {176, U'░'}, {219, U'█'}, {224, U'α'}, {254, U'■'}};
  // The code is cast to int so that a failure prints its number and not a raw character.
  for (const Case& c : cases) EXPECT_EQ(console::ToUnicode(c.code), c.glyph) << int(c.code);
}

TEST(Cp437, EveryPrintableCodeRoundTripsAndNoGlyphPosesAsAControlKey) {
  // Stops at 254, because 255 shares its blank with code 32 and cannot come back as itself.
  for (int code = 32; code < 255; ++code) {
    if (code == 127) {
      // The house glyph of code 127 would come back as the delete key's code:
      // typed, it stands for nothing.
      EXPECT_EQ(console::FromUnicode(console::ToUnicode(127)), -1);
      continue;
    }
    EXPECT_EQ(console::FromUnicode(console::ToUnicode(static_cast<unsigned char>(code))), code) << code;
  }
  // Code 255 shows as a blank, and a typed blank is the blank of code 32.
  EXPECT_EQ(console::FromUnicode(console::ToUnicode(255)), ' ');
  // Codes 1 to 31 have glyphs to draw, but typing such a glyph gives -1, so ☺ is not taken for
  // control code 1.
  for (int code = 1; code < 32; ++code)
    EXPECT_EQ(console::FromUnicode(console::ToUnicode(static_cast<unsigned char>(code))), -1);
  EXPECT_EQ(console::FromUnicode(U'€'), -1);
}
