// SPDX-License-Identifier: MIT
// The Notes box: an overwrite-mode scratch pad inside rows 17 to 21 and
// columns 20 to 72, its cursor free to stand on the frame column 73.
#include <gtest/gtest.h>

#include <string>

#include "console/glyphs.h"
#include "play_screen.h"
#include "screen.h"

using namespace testing_keys;

namespace {

// Drives the notes editor directly with scripted keys on a freshly drawn play screen, then reads
// back cells, cursor and frame colours. A script without a leaving key runs dry inside the editor,
// which freezes the screen as it looks during editing. The text and the cursor position outlive a
// call, so later calls in one test go on where the previous one stopped, and the expected columns
// depend on the order of those calls.
const std::string Left = console::Extended(console::kLeft);
const std::string Right = console::Extended(console::kRight);

class NotesBox : public PlayScreen {
 protected:
  // True when the editor was still asking for keys at the end of the script; false would mean that
  // it returned by itself. With no arguments it shows the state on entry.
  template <typename... T>
  static bool Edit(const T&... keys) {
    Queue(keys...);
    return RunsOutOfKeys([] { note::EditNotes(); });
  }
  static bool EditKeys(const std::vector<std::string>& keys) {
    console::QueueKeys(keys);
    return RunsOutOfKeys([] { note::EditNotes(); });
  }
  static void ExpectCursorAt(int row, int col) {
    EXPECT_EQ(console::CursorRow(), row);
    EXPECT_EQ(console::CursorCol(), col);
    EXPECT_TRUE(console::CursorVisible());
  }
};

std::vector<std::string> Repeat(const std::string& key, int n) { return std::vector<std::string>(n, key); }

}  // namespace

TEST_F(NotesBox, StartsWithTheTitleAndTheCursorOnTheSecondRow) {
  EXPECT_TEXT_AT(17, 20, "Notes:");
  EXPECT_EQ(console::CellAt(17, 20).fg, colour::White);
  EXPECT_EQ(FrameColour(boxes::NotesBox), colour::White);
  EXPECT_TRUE(Edit());
  ExpectCursorAt(18, 20);
  // The frame is still red because the keys ran out before the editor could give up the focus;
  // after a normal leave no frame is red.
  EXPECT_EQ(RedFrames(), std::vector<int>{boxes::NotesBox});
  EXPECT_EQ(Message(), "Move with arrows, erase with backspace, <TAB> or <ESC> to leave");
}

TEST_F(NotesBox, CharactersAreWrittenAsTypedInBrightWhite) {
  EXPECT_TRUE(Edit("ab C1;~", std::string("\x82"), std::string("\xff")));
  EXPECT_TEXT_AT(18, 20, "ab C1;~");
  for (int fg : ForegroundsAt(18, 20, 9)) EXPECT_EQ(fg, colour::White);
  EXPECT_EQ(console::CellAt(18, 27).ch, 130);  // é as typed, in code page 437
  EXPECT_EQ(console::CellAt(18, 28).ch, 255);
  ExpectCursorAt(18, 29);
}

TEST_F(NotesBox, ARowTakesFiftyThreeCharactersAndRefusesTheFiftyFourth) {
  // Columns 20 to 72 hold 53 characters. The last one moves the cursor on to the frame column 73,
  // where the y is refused instead of overwriting the frame.
  EXPECT_TRUE(Edit(std::string(53, 'x'), "y"));
  EXPECT_EQ(console::TextAt(18, 20, 53), std::string(53, 'x'));
  EXPECT_EQ(console::CellAt(18, 73).ch, static_cast<unsigned char>(glyph::FrameVertical));
  EXPECT_EQ(console::CellAt(18, 73).fg, colour::Red);
  ExpectCursorAt(18, 73);
  EXPECT_TRUE(Edit(Right));  // nothing to the right of the frame
  ExpectCursorAt(18, 73);
  EXPECT_TRUE(Edit(Backspace));
  EXPECT_EQ(console::TextAt(18, 70, 3), "xx ");
  ExpectCursorAt(18, 72);
  EXPECT_TRUE(Edit("z", Left));  // from the frame column Left goes to the last interior column
  ExpectCursorAt(18, 72);
}

TEST_F(NotesBox, ArrowsStayInsideTheirRanges) {
  // Right stops at column 72, unlike typing, which can carry the cursor to 73.
  EXPECT_TRUE(EditKeys(Repeat(Right, 60)));
  ExpectCursorAt(18, 72);
  EXPECT_TRUE(EditKeys(Repeat(Left, 60)));
  ExpectCursorAt(18, 20);
  EXPECT_TRUE(EditKeys(Repeat(Down, 9)));
  ExpectCursorAt(21, 20);
  EXPECT_TRUE(EditKeys(Repeat(Up, 9)));
  ExpectCursorAt(17, 20);  // the title row is reachable...
  EXPECT_TRUE(Edit("Z"));
  EXPECT_TEXT_AT(17, 20, "Zotes:");  // ...and typing there overwrites the title
  EXPECT_EQ(console::CellAt(16, 20).ch, static_cast<unsigned char>(glyph::FrameHorizontal));
}

TEST_F(NotesBox, EnterStartsTheNextRowAndStaysOnTheLast) {
  EXPECT_TRUE(Edit("ab", Enter, "cd"));
  EXPECT_TEXT_AT(18, 20, "ab");
  EXPECT_TEXT_AT(19, 20, "cd");
  // Down keeps column 22, where "cd" ended, so "ef" lands in columns 22 and 23 of row 21. Enter
  // has no row below to go to and just returns to column 20, where the g is written.
  EXPECT_TRUE(EditKeys(Repeat(Down, 5)));
  EXPECT_TRUE(Edit("ef", Enter));
  ExpectCursorAt(21, 20);
  EXPECT_TRUE(Edit("g"));
  EXPECT_TEXT_AT(21, 20, "g ef");  // arrows keep the column; overwrite mode moves nothing
}

TEST_F(NotesBox, BackspaceErasesLeftAndStopsAtTheFirstColumn) {
  // After "abc" the cursor is on column 23. Two Lefts bring it to 21, X replaces the b and moves
  // it to 22, and the two Backspaces blank columns 21 and 20, leaving the c in place.
  EXPECT_TRUE(Edit("abc", Left, Left, "X", Backspace, Backspace));
  EXPECT_EQ(console::TextAt(18, 20, 4), "  c ");
  ExpectCursorAt(18, 20);
  EXPECT_TRUE(Edit(Backspace));
  ExpectCursorAt(18, 20);
  EXPECT_EQ(console::TextAt(18, 20, 3), "  c");
}

TEST_F(NotesBox, OtherKeysDoNothing) {
  const std::vector<std::string> keys = {std::string(1, '\x01'),
                                         std::string(1, '\x1f'),
                                         std::string(1, '\0'),
                                         console::Extended(console::kHome),
                                         console::Extended(console::kDel),
                                         console::Extended(console::kPgDn),
                                         console::Extended(59)};
  const std::string before = console::DumpText();
  EXPECT_TRUE(EditKeys(keys));
  ExpectCursorAt(18, 20);
  constexpr std::size_t kDumpLine = console::kCols + 1;  // a row of the dump and its newline
  // Skips 16 rows and compares rows 17 to 21, the inside of the box. The help text that the editor
  // puts on row 24 stays out of the comparison.
  EXPECT_EQ(console::DumpText().substr(16 * kDumpLine, 5 * kDumpLine), before.substr(16 * kDumpLine, 5 * kDumpLine));
}

TEST_F(NotesBox, TabAndEscLeaveAndTheCursorStaysWhereItWasLeft) {
  for (const std::string& leave : {Tab, Esc}) {
    // The k behind the leaving key must still be unread afterwards, which shows that the editor
    // stopped at that key. Each round adds one n, so the second goes to column 21.
    Queue("n", leave, "k");
    note::EditNotes();
    EXPECT_EQ(console::PollKey(), "k");
    EXPECT_TRUE(RedFrames().empty());
  }
  EXPECT_TRUE(Edit());
  ExpectCursorAt(18, 22);
  EXPECT_TEXT_AT(18, 20, "nn");
}
