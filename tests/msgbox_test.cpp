// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "boxes/boxes.h"
#include "console/console.h"
#include "console/glyphs.h"
#include "msgbox/msgbox.h"
#include "screen.h"

// Checks the one-line message box and the stack of saved lines behind it. The fixture blanks the
// screen and then initialises the box, so a scenario begins with a blank 77-character line at
// depth 1. That line fills columns 2 to 78 of row 24, between the frame columns 1 and 79. Some
// tests read both the kept line and the drawn cells, since a bell makes the two differ.
class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartBlankScreen();
    msgbox::InitMessageBox();
  }
};

TEST_F(MessageTest, InitDrawsAWhiteFrameAndLeavesTheInside) {
  EXPECT_EQ(console::CellAt(23, 1), (console::Cell{201, 15, 1}));
  EXPECT_EQ(console::CellAt(25, 79), (console::Cell{188, 15, 1}));
  EXPECT_EQ(msgbox::MessageLine(), std::string(77, ' '));
  EXPECT_EQ(msgbox::MessageDepth(), 1);
}

// Half of the spare cells go in front, and a half cell rounds to the even number: 28 characters
// leave 49, half is 24.5, so 24; 26 leave 51, half is 25.5, so 26.
TEST_F(MessageTest, TextsAreCentredWithHalvesToEven) {
  struct Case {
    int length, blanks;
  } cases[] = {{21, 28}, {28, 24}, {26, 26}, {77, 0}, {0, 77}, {1, 38}, {76, 0}};
  for (const Case& c : cases) {
    const std::string text(static_cast<std::size_t>(c.length), 'x');
    msgbox::ShowMessage(text);
    const std::string& line = msgbox::MessageLine();
    ASSERT_EQ(line.size(), 77u);
    // An empty text gives blanks alone, where the search finds nothing, so length 0 expects npos
    // and its blanks value is not compared.
    EXPECT_EQ(line.find_first_not_of(' '), c.length ? static_cast<std::size_t>(c.blanks) : std::string::npos)
        << c.length;
    EXPECT_EQ(console::TextAt(24, 2, 77), line);
  }
}

TEST_F(MessageTest, ShownInBrightWhiteEvenAfterARedFrameWithTheCursorHiddenAfterTheLine) {
  boxes::DrawFrameRed(8);
  msgbox::ShowMessage("You guessed the word!");
  EXPECT_TEXT_AT(24, 30, "You guessed the word!");
  EXPECT_EQ(console::CellAt(24, 30).fg, colour::White);
  EXPECT_EQ(console::CellAt(24, 30).bg, colour::Blue);
  EXPECT_EQ(console::CursorRow(), 24);
  EXPECT_EQ(console::CursorCol(), 79);
  EXPECT_FALSE(console::CursorVisible());
  EXPECT_EQ(console::CellAt(24, 1).fg, colour::Red);  // the frame stays red
}

TEST_F(MessageTest, LongTextIsCutTo77Characters) {
  msgbox::ShowMessage(std::string(80, 'a') + "b");
  EXPECT_EQ(msgbox::MessageLine(), std::string(77, 'a'));
  EXPECT_EQ(console::CellAt(24, 79).ch, static_cast<unsigned char>(glyph::FrameVertical));
}

TEST_F(MessageTest, BellCountsInTheCentringAndTakesNoCell) {
  // Fills the line with # first, so that a cell the next message leaves undrawn shows up.
  msgbox::ShowMessage(std::string(77, '#'));
  msgbox::ShowMessage("\aUnknown word.  Add it to the dictionary?");
  EXPECT_EQ(console::BellCount(), 1);
  // With the bell the text has 41 characters: (77 - 41) / 2 = 18 blanks in front, visible text in
  // columns 20 to 59, 18 blanks behind, which makes 76 cells drawn.
  EXPECT_EQ(msgbox::MessageLine().find('\a'), 18u);
  EXPECT_TEXT_AT(24, 20, "Unknown word.  Add it to the dictionary?");
  EXPECT_EQ(console::TextAt(24, 60, 18), std::string(18, ' '));
  EXPECT_EQ(console::TextAt(24, 78, 1), "#");  // column 78 keeps what it showed
}

TEST_F(MessageTest, PopWithNothingSavedShowsSlotOne) {
  msgbox::ShowMessage("first");
  msgbox::PopMessage();
  EXPECT_EQ(msgbox::MessageLine(), std::string(77, ' '));
  msgbox::ShowMessage("saved");
  msgbox::PushMessage();
  msgbox::ShowMessage("other");
  msgbox::PopMessage();
  EXPECT_EQ(console::TextAt(24, 2, 77), msgbox::MessageLine());
  EXPECT_NE(msgbox::MessageLine().find("saved"), std::string::npos);
  msgbox::ShowMessage("later");
  msgbox::PopMessage();  // nothing saved any more: slot 1 keeps its copy
  EXPECT_NE(msgbox::MessageLine().find("saved"), std::string::npos);
}

TEST_F(MessageTest, ElevenPushesThenElevenPops) {
  for (int i = 1; i <= 11; ++i) {
    msgbox::ShowMessage("line " + std::to_string(i));
    msgbox::PushMessage();
  }
  EXPECT_EQ(msgbox::MessageDepth(), 11);
  std::vector<std::string> shown;
  for (int i = 1; i <= 11; ++i) {
    msgbox::PopMessage();
    const std::string& line = msgbox::MessageLine();
    shown.push_back(
        line.substr(line.find_first_not_of(' '), line.find_last_not_of(' ') - line.find_first_not_of(' ') + 1));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"line 10", "line 9", "line 8", "line 7", "line 6", "line 5", "line 4",
                                             "line 3", "line 2", "line 1", "line 1"}));
  EXPECT_EQ(msgbox::MessageDepth(), 1);
}

TEST_F(MessageTest, InitEmptiesTheStack) {
  msgbox::ShowMessage("saved");
  msgbox::PushMessage();
  msgbox::InitMessageBox();
  EXPECT_EQ(msgbox::MessageDepth(), 1);
  msgbox::PopMessage();
  EXPECT_EQ(msgbox::MessageLine(), std::string(77, ' '));
}
