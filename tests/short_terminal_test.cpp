// SPDX-License-Identifier: MIT
// Every screen on a terminal one row short (80 x 24): the row the terminal
// leaves out holds nothing but frame lines and blanks, and the shown cursor
// is never on it; lines that scroll show what a full terminal shows less its
// oldest line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boxes/boxes.h"
#include "console/console.h"
#include "instruct/instruct.h"
#include "menu/menu.h"
#include "play/play.h"
#include "screen.h"
#include "words/maintain.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

using namespace testing_keys;

namespace {

const std::string Del = console::Extended(console::kDel);

// The glyphs the game draws frames with, and the codes that show as blanks.
bool FrameOrBlank(unsigned char ch) {
  switch (ch) {
    case ' ':
    case 0:
    case 255:
    case 201:
    case 187:
    case 200:
    case 188:
    case 186:
    case 205: return true;
    default: return false;
  }
}

// The row a terminal one row short leaves out is `spare`, and nothing on it
// but frame lines and blanks is lost, nor the cursor.
void ExpectSpareRow(int spare) {
  const int hidden = console::HiddenRow();
  EXPECT_EQ(hidden, spare) << console::DumpText();
  if (hidden < 1) return;
  for (int c = 1; c <= console::kCols; ++c)
    EXPECT_TRUE(FrameOrBlank(console::CellAt(hidden, c).ch)) << "row " << hidden << ", column " << c << " is lost\n"
                                                             << console::DumpText();
  if (console::CursorVisible()) { EXPECT_NE(console::CursorRow(), hidden) << "the cursor is lost"; }
}

// n entries for the add-words screen, every fourth one refused with a message.
std::vector<std::string> Entries(int n) {
  std::vector<std::string> keys;
  const std::vector<std::string> fresh = Sequence("QU", n);
  for (int i = 0; i < n; ++i) {
    const std::vector<std::string> entry = Keys({i % 4 == 3 ? std::string("AB") : fresh[i], Enter});
    keys.insert(keys.end(), entry.begin(), entry.end());
  }
  return keys;
}

class ShortTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Reset();
    boxes::LoadBoxTable();
    LoadList({"HELLO", "LEMON", "MONEY"});
    words::SetSeed(1);
  }
  void TearDown() override { words::SetSeed(std::nullopt); }
  // Runs `screen` on a terminal of `rows` rows until `keys` run out.
  static void Run(int rows, const std::vector<std::string>& keys, const std::function<void()>& screen) {
    console::SetShownRows(rows);
    console::QueueKeys(keys);
    ASSERT_TRUE(RunsOutOfKeys(screen)) << "the screen returned before its keys ran out";
  }
  TempWorkDir dir;
};

struct ScreenCase {
  const char* what;
  std::vector<std::string> keys;
  std::function<void()> screen;
  const char* shows;  // a text the screen shows, so the keys are known to have got there
  int spare;
};

TEST_F(ShortTerminalTest, EveryScreenLeavesOutOnlyFrameLinesOrBlanks) {
  const auto game = [] { play::PlayGame(); };
  const auto wordMenu = [] { words::WordListMenu(); };
  const ScreenCase cases[] = {
      {"the main menu", {}, [] { menu::MainMenu(); }, "Press number of your choice", 25},
      {"a guess being typed", Keys({"HEL"}), game, "HEL--", 25},
      {"the question for an unknown word", Keys({"LEVEL", Enter}), game, "Add it to the dictionary?", 25},
      {"the question on giving up", Keys({"LEVEL", Enter, "Y", "LEM", Esc}), game, "Do you really want to stop?", 25},
      {"the Known Letters box", Keys({Tab, "E"}), game, "E----", 25},
      {"the Notes box", Keys({Tab, Tab, Tab, "note", Enter, "more"}), game, "more", 25},
      {"a won game", Keys({"MONEY", Enter, "HELLO", Enter}), game, "You guessed the word!", 25},
      {"a lost game", Keys({"HEL", Esc, "Y"}), game, "Sorry you didn't guess HELLO", 25},
      {"the play-again question", Keys({"HELLO", Enter, Pause, " "}), game, "Do you want to play another game?", 25},
      {"the word list menu", {}, wordMenu, "Enter number of your choice", 25},
      {"the word browser", Keys({"1", Down, Down}), wordMenu, "Del to delete", 25},
      {"the question on deleting a word", Keys({"1", Down, Del}), wordMenu, "delete LEMON?", 25},
      {"the add-words screen", Keys({"2", "zebra", Enter, "AB", Enter, "ze"}), wordMenu, "==> ze", 25},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.what);
    console::Reset();
    LoadList({"HELLO", "LEMON", "MONEY"});
    words::SetSeed(1);
    Run(console::kShortRows, c.keys, c.screen);
    EXPECT_NE(console::DumpText().find(c.shows), std::string::npos) << console::DumpText();
    ExpectSpareRow(c.spare);
  }
}

// The tour writes its prompt on row 25, over the message line's bottom frame
// line on screen 12: there the empty message line is left out, and on the
// other screens with a prompt the blank row above it.
TEST_F(ShortTerminalTest, EveryTourScreenLeavesOutOnlyFrameLinesOrBlanks) {
  for (int n = 1; n <= instruct::kScreens; ++n) {
    SCOPED_TRACE("tour screen " + std::to_string(n));
    console::Reset();
    Run(console::kShortRows, TourKeysTo(n), [] { instruct::ShowInstructions(); });
    const bool prompt = n != 2 && n != instruct::kScreens;
    ExpectSpareRow(prompt ? 24 : 25);
    if (prompt) {
      EXPECT_EQ(console::CursorRow(), 25);
      EXPECT_TEXT_AT(25, 15, std::string(instruct::kPrompt));
    }
  }
}

// Lines that scroll: at 80 x 24 the screen shows the last 24 lines, as a
// full terminal does less its oldest one, the cursor on the last row shown.
TEST_F(ShortTerminalTest, AddedWordsScrollSoThatTheShortTerminalShowsTheLatestLines) {
  const std::vector<std::string> keys = Entries(40);
  Run(console::kRows, keys, [] { words::AddWordsScreen(); });
  const std::string full = console::DumpText();
  const int fullCursor = console::CursorRow();
  ASSERT_EQ(fullCursor, 25);
  ASSERT_NE(console::TextAt(1, 1, 4), "    ") << "the screen has not scrolled yet";

  console::Reset();
  LoadList({"HELLO", "LEMON", "MONEY"});
  Run(console::kShortRows, keys, [] { words::AddWordsScreen(); });
  ExpectSpareRow(25);
  const std::string shortScreen = console::DumpText();
  const std::size_t lineLength = console::kCols + 1;
  // Rows 1 to 24 here are rows 2 to 25 there.
  EXPECT_EQ(shortScreen.substr(0, 24 * lineLength), full.substr(lineLength)) << shortScreen << "\n" << full;
  EXPECT_EQ(console::CursorRow(), fullCursor - 1);
}

// The screens of start-up and saving, which no key wait follows.
TEST_F(ShortTerminalTest, LoadSaveAndReadFailureScreensLeaveOutTheBlankLastRow) {
  console::SetShownRows(console::kShortRows);
  console::ClearScreen();
  words::LoadWordList();
  ExpectSpareRow(25);

  words::AppendWord("ZEBRA");
  words::SaveWordList();
  ExpectSpareRow(25);

  WriteFile("ZWORDS.ZOR", Bytes({5, 0, 1, 'A', 'B'}));
  console::ClearScreen();
  EXPECT_THROW(words::LoadWordList(), words::ReadFailure);
  EXPECT_TEXT_AT(1, 1, "Error trying to read ZWORDS.ZOR file");
  ExpectSpareRow(25);
}

}  // namespace
