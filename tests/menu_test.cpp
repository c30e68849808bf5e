// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "boxes/boxes.h"
#include "console/console.h"
#include "console/glyphs.h"
#include "main/program.h"
#include "menu/menu.h"
#include "screen.h"
#include "words_fixture.h"
#include "workdir.h"

using namespace testing_keys;

// Runs the main menu on scripted keys and compares the resulting screen cell by cell. Each fixture
// test starts from a reset console, a loaded box table and a temporary working directory. A run
// that ends for lack of keys shows the menu still waiting, while one that returns shows that a key
// made it quit. Activities started from the menu take their keys from the same queue, so a script
// must also lead back out of them.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Reset();
    boxes::LoadBoxTable();
  }
  TempWorkDir dir;
};

void ExpectMenuShown() {
  struct Line {
    // A half column goes to the even side: 7 characters give 20 + 33 / 2 = 36.5, column 36, while
    // 21 give 29.5, column 30.
    int row, col;
    std::string text;
  } lines[] = {{6, 32, "The Game of Zorps"}, {10, 32, "1. Play the Game"},
               {12, 32, "2. Instructions"},  {14, 30, "3. Maintain Word List"},
               {16, 36, "4. Quit"},          {19, 25, "   Press number of your choice"}};
  for (const Line& l : lines) {
    EXPECT_TEXT_AT(l.row, l.col, l.text);
    // Blanks on both sides catch a line that is shifted or too long.
    EXPECT_EQ(console::CellAt(l.row, l.col - 1).ch, ' ') << l.text;
    EXPECT_EQ(console::CellAt(l.row, l.col + static_cast<int>(l.text.size())).ch, ' ') << l.text;
    EXPECT_EQ(console::CellAt(l.row, l.col).fg, colour::White);
    EXPECT_EQ(console::CellAt(l.row, l.col).bg, colour::Blue);
  }
  EXPECT_TEXT_AT(7, 32, "by the Zorps team");  // 17 characters: 20 + 23 / 2 = 31.5, column 32
  EXPECT_EQ(console::CellAt(5, 20).ch, static_cast<unsigned char>(glyph::FrameTopLeft));
  EXPECT_EQ(console::CellAt(20, 60).ch, static_cast<unsigned char>(glyph::FrameBottomRight));
  EXPECT_EQ(console::CellAt(1, 1), (console::Cell{' ', 15, 1}));
  EXPECT_EQ(console::CellAt(25, 80), (console::Cell{' ', 15, 1}));
  EXPECT_FALSE(console::CursorVisible());
}

TEST_F(MenuTest, DrawsEveryLineAtItsRowAndColumn) {
  EXPECT_TRUE(RunsOutOfKeys([] { menu::MainMenu(); }));
  ExpectMenuShown();
}

TEST_F(MenuTest, KeysOutsideOneToFourChangeNothing) {
  EXPECT_TRUE(RunsOutOfKeys([] { menu::MainMenu(); }));
  // Text and colours are kept from an untouched menu, so any cell the ignored keys changed would
  // show up.
  const std::string text = console::DumpText();
  const std::string colours = console::DumpColours();
  Queue("a", "0", "5", "9", Enter, Esc, Tab, Backspace, console::Extended(console::kPgDn), " ");
  EXPECT_TRUE(RunsOutOfKeys([] { menu::MainMenu(); }));
  EXPECT_EQ(console::DumpText(), text);
  EXPECT_EQ(console::DumpColours(), colours);
  EXPECT_EQ(console::BellCount(), 0);
}

TEST_F(MenuTest, ChoiceFourReturns) {
  Queue("x", "4");
  EXPECT_FALSE(RunsOutOfKeys([] { menu::MainMenu(); }));
  // An empty queue proves that x was read and passed over before 4 ended the menu.
  EXPECT_FALSE(console::KeysLeft());
}

TEST_F(MenuTest, ScanCodeOfAnExtendedKeyIsJudgedLikeACharacter) {
  // An extended key whose scan code is the code of "4" quits.
  console::QueueKeys({console::Extended('4')});
  EXPECT_FALSE(RunsOutOfKeys([] { menu::MainMenu(); }));
}

TEST_F(MenuTest, MenuComesBackOnAClearedScreenAfterAnActivity) {
  // The tour left with Esc while the guess list (screen 9) is shown.
  Queue("2", " ", Pause, "      ", Esc);
  EXPECT_TRUE(RunsOutOfKeys([] { menu::MainMenu(); }));
  ExpectMenuShown();
  // Rows 2 and 25 lie outside the menu's frame, so the menu's own lines could not cover leftovers
  // there.
  EXPECT_EQ(console::TextAt(2, 4, 12), std::string(12, ' '));
  EXPECT_EQ(console::TextAt(25, 15, 45), std::string(45, ' '));
}

TEST_F(MenuTest, MenuIsDrawnAgainAfterAFinishedGame) {
  // With a single word in the list the game has no other secret to pick, so the first guess wins.
  LoadList({"HELLO"});  // the secret word
  Queue("1", "HELLO", Enter, Pause, "x", "n");
  EXPECT_TRUE(RunsOutOfKeys([] { menu::MainMenu(); }));
  ExpectMenuShown();
  EXPECT_EQ(console::TextAt(12, 22, 8), std::string(8, ' '));  // nothing left of the play-again question
}

TEST(CentredLines, ResolveTheHalfOnTheSum) {
  console::Reset();
  boxes::LoadBoxTable();
  boxes::PrintCentered(boxes::GetBoxRect(10), std::string(21, 'x'), 1);
  // Reading one cell before the text pins its start at column 30; 21 characters later the cursor
  // stands at 51.
  EXPECT_EQ(console::TextAt(8, 29, 2), " x");
  EXPECT_EQ(console::CursorCol(), 51);
  boxes::PrintCentered(boxes::GetBoxRect(9), "4. Quit", 4);
  EXPECT_EQ(console::TextAt(9, 35, 2), " 4");
}

TEST_F(MenuTest, QuitLeavesAClearedLightGreyOnBlackScreenWithTheBorderKept) {
  Queue("4");
  shell::RunProgram();
  // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(console::CellAt(r, c), (console::Cell{' ', 7, 0}));
  EXPECT_EQ(console::Border(), 1);
}
