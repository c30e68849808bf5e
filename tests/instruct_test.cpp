// SPDX-License-Identifier: MIT
// The instructions tour run against the model: every screen's text, frames and
// prompt, Esc at each prompt, and what a tour after a game shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boxes/boxes.h"
#include "console/console.h"
#include "console/glyphs.h"
#include "gueslist/gueslist.h"
#include "instruct/instruct.h"
#include "knwnlist/knwnlist.h"
#include "msgbox/msgbox.h"
#include "play/play.h"
#include "play_screen.h"
#include "posslist/posslist.h"
#include "rules/rules.h"
#include "score/score.h"
#include "screen.h"
#include "usedlist/usedlist.h"
#include "words_fixture.h"
#include "workdir.h"

using namespace testing_keys;

namespace {

// Compared whole, leading blanks included, so moving the heading by a single column fails the
// tests. Shape letter H stands for this line and X for the closing one.
const std::string kHeading = "                Welcome to The Game of Zorps!";
const std::string kClosing = "      Now it is time to start the game. Press any key.";

// Looks at characters only, not colours, and stops at the first match, so one stray piece of a
// frame anywhere on the screen is enough to fail a test that expects no box.
bool AnyFrameGlyph() {
  for (int r = 1; r <= console::kRows; ++r)
    for (int c = 1; c <= console::kCols; ++c) {
      const unsigned char ch = console::CellAt(r, c).ch;
      if (ch == 201 || ch == 187 || ch == 200 || ch == 188 || ch == 186 || ch == 205) return true;
    }
  return false;
}

// For the tests that run the tour or its prompt on the model screen. The InstructText tests only
// read TextOf, so they need no blank screen or queued keys.
class InstructTest : public ::testing::Test {
 protected:
  void SetUp() override { StartBlankScreen(); }
  // Runs the tour with these keys; true when it was still waiting when they ran out.
  static bool Tour(const std::vector<std::string>& keys) {
    console::QueueKeys(keys);
    // False means ShowInstructions returned by itself, after an Esc at a prompt or a key on the
    // last screen. Keys it did not take are then still in the queue.
    return RunsOutOfKeys([] { instruct::ShowInstructions(); });
  }
  // Runs the tour up to the wait of screen n.
  static void ShowScreen(int n) { ASSERT_TRUE(Tour(TourKeysTo(n))) << n; }
};

// How each screen's text is laid out, a character a row: F the first
// line of a paragraph, C a following line, . an empty row, H and X the fixed
// heading and closing line.
struct Layout {
  int screen;
  int box;  // the box framed red, 0 for none
  // Where the first line of the text starts, counted from 1. Row i of the shape belongs on screen
  // row row + i.
  int row, col;
  // Its length must equal the number of lines TextOf gives, empty rows included, so adding or
  // removing a line of text means editing this too.
  std::string shape;
  std::vector<int> firstIndents;  // one per paragraph, or one for all
  // Blanks before each C line, the same for every paragraph of the screen.
  int nextIndent;
  // Counted from the start of the string, so the indent is part of it.
  int maxLength;
  int lastCol;  // the last column a line may reach
  int areaEnd;  // the last column of the text's area (blank after each line)
};

// Screen 2 has no entry because its text is empty; it has tests of its own. In screen 1 the
// paragraphs start at shape positions 3, 6 and 12, which are rows 4, 7 and 13, with indents 5, 5
// and 6. In screen 13 the X is the nineteenth character, hence row 19 for the closing line.
const Layout kLayouts[] = {
    {1, 0, 1, 1, ".H.FC.FCCCC.FCC", {5, 5, 6}, 3, 72, 72, 80},
    {3, boxes::YourGuessBox, 7, 1, "FCC.FC.FC", {6}, 3, 72, 72, 80},
    {4, boxes::KnownLettersBox, 7, 1, "FCCC", {6}, 3, 72, 72, 80},
    {5, boxes::ScoreBox, 12, 1, "FC", {6}, 3, 72, 72, 80},
    {6, boxes::KnownLettersBox, 15, 1, "FCC", {6}, 3, 72, 72, 80},
    {7, boxes::PossibleLettersBox, 12, 1, "FCCCC.", {6}, 3, 72, 72, 80},
    {8, boxes::UntriedLettersBox, 17, 1, "FC", {6}, 3, 72, 72, 80},
    {9, boxes::GuessListBox, 12, 17, "FCCCC.FCCC", {3}, 0, 62, 78, 80},
    {10, boxes::PossibleLettersBox, 12, 1, "FCC", {6}, 3, 72, 72, 80},
    {11, boxes::NotesBox, 11, 1, "FCCCCCCCCCC", {4}, 1, 16, 16, 18},
    {12, boxes::MessageBox, 16, 1, "FCCCCC", {4}, 1, 16, 16, 18},
    {13, 0, 1, 1, ".FCCCCCCC.FCC.FCC.X", {6}, 3, 72, 72, 80},
};

// A line that is empty or all blanks gives its full length, so the result is never npos cut down
// to an int.
int Blanks(const std::string& s) {
  const auto p = s.find_first_not_of(' ');
  return p == std::string::npos ? static_cast<int>(s.size()) : static_cast<int>(p);
}

TEST(InstructText, EveryLineKeepsItsScreensIndentsAndLength) {
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE("screen " + std::to_string(l.screen));
    const instruct::ScreenText t = instruct::TextOf(l.screen);
    EXPECT_EQ(t.Row, l.row);
    EXPECT_EQ(t.Col, l.col);
    ASSERT_EQ(t.Lines.size(), l.shape.size());
    std::size_t paragraph = 0;
    for (std::size_t i = 0; i < l.shape.size(); ++i) {
      const std::string line(t.Lines[i]);
      SCOPED_TRACE("row " + std::to_string(l.row + static_cast<int>(i)) + ": \"" + line + "\"");
      switch (l.shape[i]) {
        // The three fixed kinds of row go straight on to the next one. An empty row has to, since
        // line.back() below is undefined for an empty string.
        case '.': EXPECT_EQ(line, ""); continue;
        case 'H': EXPECT_EQ(line, kHeading); continue;
        case 'X': EXPECT_EQ(line, kClosing); continue;
        case 'F':
          // The last indent serves all further paragraphs. Screen 3 has three paragraphs and the
          // single value 6, so indexes 0, 1 and 2 all become 0; screen 1 has three values and uses
          // each once.
          EXPECT_EQ(Blanks(line), l.firstIndents[std::min(paragraph, l.firstIndents.size() - 1)]);
          ++paragraph;
          break;
        // Only C gets here, so a mistyped letter in a shape would be checked as a following line.
        default: EXPECT_EQ(Blanks(line), l.nextIndent);
      }
      EXPECT_LE(static_cast<int>(line.size()), l.maxLength);
      // Differs from the length check when the text does not start in column 1: on screen 9 a line
      // of 62 characters from column 17 ends in 17 + 62 - 1 = 78.
      EXPECT_LE(l.col + static_cast<int>(line.size()) - 1, l.lastCol);
      EXPECT_NE(line.back(), ' ');
      // Printable ASCII only. A byte of 128 or more fails whether char is signed or not, as it is
      // then either negative or above 126.
      for (char c : line) EXPECT_TRUE(c >= 32 && c < 127) << static_cast<int>(c);
    }
  }
  EXPECT_TRUE(instruct::TextOf(2).Lines.empty());
}

// The Untried Letters box ignores known letters: only the guess list and
// the Possible Letters box show them yellow, and the text must say so.
TEST(InstructText, KnownLettersScreenNamesTheBoxesThatShowThemYellow) {
  // The lines are joined with a blank between them so that a phrase broken over two lines can
  // still be found.
  std::string text;
  for (std::string_view line : instruct::TextOf(4).Lines) {
    text += ' ';
    text += line;
  }
  std::string words;
  // Each run of blanks becomes one and leading blanks go, so neither the indents nor the place of
  // a line break matters to the searches below. Rewrapping the text does not fail this test, but
  // rewording it does.
  for (char c : text)
    if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
  EXPECT_NE(words.find("yellow in the guess list and the Possible Letters box"), std::string::npos) << words;
  EXPECT_EQ(words.find("other boxes"), std::string::npos) << words;
}

TEST_F(InstructTest, EachScreenShowsItsTextItsRedFrameAndThePrompt) {
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE("screen " + std::to_string(l.screen));
    // Each pass runs the tour again from screen 1, so nothing from the previous pass may remain on
    // the screen or in the key queue.
    console::Reset();
    ShowScreen(l.screen);
    const instruct::ScreenText t = instruct::TextOf(l.screen);
    for (std::size_t i = 0; i < t.Lines.size(); ++i) {
      const int row = l.row + static_cast<int>(i);
      const std::string line(t.Lines[i]);
      const int len = static_cast<int>(line.size());
      EXPECT_EQ(console::TextAt(row, l.col, len), line) << console::DumpText();
      for (int c = l.col; c < l.col + len; ++c)
        EXPECT_EQ(console::CellAt(row, c), (console::Cell{static_cast<unsigned char>(line[c - l.col]), 15, 1}))
            << row << "," << c;
      // The rest of the area must be blank, so no earlier screen shows through. On screen 11 a
      // line of 16 characters leaves 18 - 1 - 16 + 1 = 2 columns, 17 and 18; an empty row is
      // checked over the whole area.
      EXPECT_EQ(console::TextAt(row, l.col + len, l.areaEnd - l.col - len + 1),
                std::string(l.areaEnd - l.col - len + 1, ' '))
          << "row " << row << console::DumpText();
    }
    for (int box = 1; box <= 8; ++box) {
      const boxes::BoxRect b = boxes::GetBoxRect(box);
      const unsigned char corner = console::CellAt(b.Top, b.Left).ch;
      // Box 0 matches none of 1 to 8, so on screens 1 and 13 no frame may be red.
      if (box == l.box) {
        EXPECT_EQ(corner, 201) << box;
        EXPECT_EQ(FrameColour(box), colour::Red) << box;
      } else if (corner == 201) {
        // A box that is not drawn is passed over here. Which boxes must be present is the concern
        // of EachScreenDrawsItsBoxesAndNoOthers.
        EXPECT_EQ(FrameColour(box), colour::White) << box;
      }
    }
    // The last screen asks for its key in the closing line of the text, so the bottom row stays
    // empty and no cursor shows.
    if (l.screen == 13) {
      EXPECT_FALSE(AnyFrameGlyph());
      EXPECT_EQ(console::TextAt(25, 1, 80), std::string(80, ' '));
      EXPECT_FALSE(console::CursorVisible());
    } else {
      // The prompt is 45 characters from column 15, so it ends in column 59 and the cursor waits
      // just after it, in column 60.
      EXPECT_EQ(console::TextAt(25, 15, 45), std::string(instruct::kPrompt));
      EXPECT_EQ(console::CellAt(25, 15).fg, colour::White);
      EXPECT_EQ(console::CellAt(25, 15).bg, colour::Blue);
      EXPECT_EQ(console::CursorRow(), 25);
      EXPECT_EQ(console::CursorCol(), 60);
      EXPECT_TRUE(console::CursorVisible());
    }
  }
}

// Which boxes each screen draws (by their titles and frames), the others absent.
TEST_F(InstructTest, EachScreenDrawsItsBoxesAndNoOthers) {
  // Each list is everything on the screen, not what that screen adds. The set does not simply
  // grow: all eight boxes of screen 2 are gone by screen 3 but for one, and box 1 is there on
  // screen 9 and not on screen 10.
  struct Case {
    int screen;
    std::vector<int> boxes;
  } cases[] = {
      {1, {}},
      {2, {1, 2, 3, 4, 5, 6, 7, 8}},
      {3, {2}},
      {4, {2, 3}},
      {5, {2, 3, 4}},
      {6, {2, 3, 4}},
      {7, {2, 3, 4, 5}},
      {8, {2, 3, 4, 5, 6}},
      {9, {1, 2, 3, 4, 5}},
      {10, {2, 3, 4, 5}},
      {11, {2, 3, 4, 5, 6, 7}},
      {12, {2, 3, 4, 5, 6, 7, 8}},
      {13, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("screen " + std::to_string(c.screen));
    console::Reset();
    ShowScreen(c.screen);
    for (int box = 1; box <= 8; ++box) {
      const boxes::BoxRect b = boxes::GetBoxRect(box);
      const bool drawn = std::find(c.boxes.begin(), c.boxes.end(), box) != c.boxes.end();
      // Comparing with drawn covers both faults at once, a listed box that is missing and an
      // unlisted one that is present.
      EXPECT_EQ(console::CellAt(b.Top, b.Right).ch == static_cast<unsigned char>(glyph::FrameTopRight), drawn)
          << "box " << box << "\n"
          << console::DumpText();
    }
    // Each box's own drawing: its title (or first row) and its empty contents.
    struct Inside {
      // The text expected at one place in a box, all in one colour. Box 8 has no entry, so this
      // test checks it by its frame alone.
      int box, row, col;
      std::string text;
      int colour;
    } insides[] = {
        {1, 2, 6, "----- 100", 7},
        {2, 2, 21, "Your Guess", 15},
        {2, 4, 23, "-----", 7},
        {3, 2, 43, "Known Letters", 15},
        {3, 4, 47, "-----", 7},
        {4, 2, 67, "Score", 15},
        {4, 4, 68, "  0", 15},
        {5, 7, 21, "Possible Letters:", 15},
        {5, 9, 21, "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z ", 15},
        {6, 12, 21, "Untried Letters:", 15},
        {6, 14, 21, "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z ", 15},
        {7, 17, 20, "Notes:", 15},
    };
    for (const Inside& in : insides) {
      const bool drawn = std::find(c.boxes.begin(), c.boxes.end(), in.box) != c.boxes.end();
      const int len = static_cast<int>(in.text.size());
      if (drawn) {
        EXPECT_EQ(console::TextAt(in.row, in.col, len), in.text) << "box " << in.box;
        EXPECT_EQ(ForegroundsAt(in.row, in.col, len), std::vector<int>(in.text.size(), in.colour)) << "box " << in.box;
      } else {
        // Only the box's own text must be absent. The place need not be blank, because the
        // screen's instructions may be written there.
        EXPECT_NE(console::TextAt(in.row, in.col, len), in.text) << "box " << in.box;
      }
    }
  }
}

TEST_F(InstructTest, PlayScreenHasNoRedFrameAndWaitsOnTheMessageLine) {
  ShowScreen(2);
  for (int box = 1; box <= 8; ++box) EXPECT_EQ(FrameColour(box), colour::White) << box;
  // 25 characters: (77 - 25) / 2 = 26 blanks, so the text starts in column 28.
  EXPECT_EQ(console::TextAt(24, 2, 77), std::string(26, ' ') + "Press any key to continue" + std::string(26, ' '));
  // The wait is shown in the message line here, so the bottom row must not carry the prompt of the
  // text screens as well.
  EXPECT_EQ(console::TextAt(25, 15, 45).find("Press any key to continue or"), std::string::npos);
  EXPECT_FALSE(console::CursorVisible());
}

TEST_F(InstructTest, PlayScreenDropsKeysAlreadyWaiting) {
  // Keys typed at the first prompt before the play screen's wait do not end it.
  EXPECT_TRUE(Tour({" ", "x", "y"}));
  // The space ends screen 1. Had x been kept it would have ended this wait too, and the tour would
  // have moved on to screen 3.
  EXPECT_EQ(console::TextAt(24, 28, 25), "Press any key to continue");
}

TEST_F(InstructTest, GuessListScreenShowsTheFreshList) {
  ShowScreen(9);
  for (int n = 1; n <= rules::kMaxGuesses; ++n) {
    // Guess n is in row n + 1, below the top of the frame: 5 places for the word, a blank and 3
    // for the number, 9 characters in all.
    EXPECT_EQ(console::TextAt(1 + n, 6, 9), FreshGuessRow(n)) << n;
    EXPECT_EQ(ForegroundsAt(1 + n, 6, 9), std::vector<int>(9, 7)) << n;
  }
}

TEST_F(InstructTest, ScreensFiveAndSixAddToTheScreenBefore) {
  const std::vector<int> rows4 = {7, 8, 9, 10}, rows5 = {12, 13}, rows6 = {15, 16, 17};
  // Column 1 is fixed because the texts of screens 4 to 6 all start there.
  auto expectText = [](int screen) {
    const instruct::ScreenText t = instruct::TextOf(screen);
    for (std::size_t i = 0; i < t.Lines.size(); ++i)
      EXPECT_TEXT_AT(t.Row + static_cast<int>(i), 1, std::string(t.Lines[i]));
  };
  ShowScreen(5);
  expectText(4);
  expectText(5);
  // The Known Letters frame was red on screen 4, so moving on has to repaint it white as well as
  // paint the new one red.
  EXPECT_EQ(FrameColour(boxes::KnownLettersBox), colour::White);
  EXPECT_EQ(FrameColour(boxes::ScoreBox), colour::Red);

  console::Reset();
  ShowScreen(6);
  expectText(4);
  expectText(5);
  expectText(6);
  // Screen 4 fills rows 7 to 10, screen 5 rows 12 and 13, and screen 6 starts in row 15, which
  // leaves rows 11 and 14 as the gaps between them.
  EXPECT_EQ(console::TextAt(11, 1, 80), std::string(80, ' '));
  EXPECT_EQ(console::TextAt(14, 1, 80), std::string(80, ' '));
  EXPECT_EQ(FrameColour(boxes::KnownLettersBox), colour::Red);
  EXPECT_EQ(FrameColour(boxes::ScoreBox), colour::White);
  EXPECT_EQ(console::TextAt(25, 15, 45), std::string(instruct::kPrompt));
}

TEST_F(InstructTest, EscAtTheFirstPromptReturnsWithNoBoxDrawn) {
  EXPECT_FALSE(Tour({Esc}));
  EXPECT_FALSE(AnyFrameGlyph());
  EXPECT_TEXT_AT(2, 1, kHeading);
  EXPECT_EQ(console::CursorRow(), 1);
  EXPECT_EQ(console::CursorCol(), 1);
  EXPECT_FALSE(console::CursorVisible());
}

// Esc at any prompt returns at once and leaves the screen as it was.
TEST_F(InstructTest, EscAtEveryPromptReturnsLeavingTheScreen) {
  // Screens 2 and 13 are left out: they wait for any key, and there Esc counts as an ordinary one.
  for (int screen : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
    SCOPED_TRACE("screen " + std::to_string(screen));
    console::Reset();
    ShowScreen(screen);
    // The picture is taken while the tour still waits at the prompt. A second run with the same
    // keys and then Esc must end with the same characters and colours.
    const std::string text = console::DumpText(), colours = console::DumpColours();
    console::Reset();
    std::vector<std::string> keys = TourKeysTo(screen);
    keys.push_back(Esc);
    keys.push_back(" ");  // would be taken by the next screen if the tour went on
    console::QueueKeys(keys);
    EXPECT_FALSE(RunsOutOfKeys([] { instruct::ShowInstructions(); }));
    // The blank queued after Esc is still there, which shows that no later screen asked for a key.
    EXPECT_TRUE(console::KeysLeft());
    EXPECT_EQ(console::DumpText(), text);
    EXPECT_EQ(console::DumpColours(), colours);
  }
}

TEST_F(InstructTest, EscOnThePlayScreenGoesOn) {
  // The Pause keeps Esc from being among the keys already waiting, which the play screen drops.
  // Without it the tour would still be on screen 2.
  EXPECT_TRUE(Tour({" ", Pause, Esc}));
  EXPECT_TEXT_AT(25, 15, std::string(instruct::kPrompt));
  EXPECT_EQ(FrameColour(boxes::YourGuessBox), colour::Red);
}

TEST_F(InstructTest, OrdinaryKeysRunTheWholeTourAndEscEndsTheLastScreen) {
  for (const std::string& last : {std::string(" "), Esc, Enter}) {
    console::Reset();
    std::vector<std::string> keys = TourKeysTo(13);
    keys.push_back(last);
    EXPECT_FALSE(Tour(keys));
    // The last key must have been used up: the final screen waits for it before the tour returns.
    EXPECT_FALSE(console::KeysLeft());
    EXPECT_TEXT_AT(19, 1, kClosing);
  }
}

TEST_F(InstructTest, ExtendedKeysAtAPromptGoOn) {
  const std::string f1 = console::Extended(59);
  EXPECT_TRUE(Tour({Up, Pause, " ", f1, console::Extended(console::kPgDn)}));
  // Up at screen 1, a key for the play screen, F1 at screen 3, PgDn at screen 4: screen 5.
  EXPECT_EQ(FrameColour(boxes::ScoreBox), colour::Red);
  EXPECT_TEXT_AT(12, 1, std::string(instruct::TextOf(5).Lines[0]));
}

TEST_F(InstructTest, PromptWaitsAtColumnSixtyAndHidesTheCursorAfter) {
  // The last case is an extended key that carries the code of Esc. It must not count as Esc, so
  // the prompt has to tell extended keys from plain ones and not look at the code alone.
  struct Case {
    std::string key;
    bool esc;
  } cases[] = {{Esc, true},
               {" ", false},
               {"a", false},
               {Enter, false},
               {Tab, false},
               {Up, false},
               {console::Extended(console::kEsc), false}};
  for (const Case& c : cases) {
    console::Reset();
    console::SetColour(colour::White, colour::Blue, colour::Blue);
    console::ClearScreen();
    console::QueueKeys({c.key});
    EXPECT_EQ(instruct::PressAnyKeyOrEsc(), c.esc) << static_cast<int>(c.key.back());
    // One column more than the prompt: the blank in column 60, where the cursor stood, shows that
    // the key typed is not echoed.
    EXPECT_EQ(console::TextAt(25, 15, 46), std::string(instruct::kPrompt) + " ");
    EXPECT_EQ(console::TextAt(25, 1, 14), std::string(14, ' '));
    EXPECT_EQ(console::CursorRow(), 1);
    EXPECT_EQ(console::CursorCol(), 1);
    EXPECT_FALSE(console::CursorVisible());
  }
  console::Reset();
  // With no key queued the call stops inside its wait, the only moment when the cursor can be seen
  // at its place after the prompt.
  EXPECT_TRUE(RunsOutOfKeys([] { instruct::PressAnyKeyOrEsc(); }));
  EXPECT_EQ(console::CursorRow(), 25);
  EXPECT_EQ(console::CursorCol(), 60);
  EXPECT_TRUE(console::CursorVisible());
}

// The box's bottom line is row 25, columns 1 to 79. The prompt covers columns 15 to 59, so the
// line must still be whole in columns 14 and 60 on either side.
TEST_F(InstructTest, MessageBoxPromptIsWrittenOverItsBottomLine) {
  ShowScreen(12);
  EXPECT_EQ(console::CellAt(25, 1).ch, static_cast<unsigned char>(glyph::FrameBottomLeft));
  EXPECT_EQ(console::CellAt(25, 14).ch, static_cast<unsigned char>(glyph::FrameHorizontal));
  EXPECT_EQ(console::CellAt(25, 60).ch, static_cast<unsigned char>(glyph::FrameHorizontal));
  EXPECT_EQ(console::CellAt(25, 79).ch, static_cast<unsigned char>(glyph::FrameBottomRight));
  EXPECT_EQ(console::CellAt(25, 1).fg, colour::Red);
  EXPECT_EQ(console::CellAt(25, 15).fg, colour::White);
  EXPECT_EQ(console::TextAt(24, 2, 77), std::string(77, ' '));
}

// The tour draws the real boxes, so it resets what a game left in them.
TEST_F(InstructTest, PlayScreenAfterAGameShowsTheBoxesEmpty) {
  TempWorkDir dir;
  LoadList({"HELLO"});
  // WORLD added and guessed (2 in common), E and L marked known, W and Q
  // crossed off, a note typed; then the player gives up and plays no more.
  Queue("world", Enter, "y", Tab, "el", Tab, "wq", Tab, "note", Tab, Esc, "y", Pause, " ", "n");
  // False here means the game came to its own end with the keys given, not that it was cut off in
  // the middle.
  EXPECT_FALSE(RunsOutOfKeys([] { play::PlayGame(); }));
  // These must hold before the tour starts. If the game had left nothing behind, the checks after
  // the tour would pass even if it reset nothing.
  ASSERT_EQ(knwnlist::GetKnownLetters(), "EL   ");
  ASSERT_NE(posslist::GetCrossedOff(), std::string(26, ' '));
  ASSERT_NE(usedlist::GetTriedLetters(), std::string(26, ' '));
  ASSERT_EQ(gueslist::GuessCount(), 1);
  ASSERT_GT(msgbox::MessageDepth(), 1);

  ShowScreen(2);
  EXPECT_TEXT_AT(4, 47, "-----");
  EXPECT_EQ(ForegroundsAt(4, 47, 5), std::vector<int>(5, 7));
  // Every cell is searched, not just the boxes' contents, so a mark left in a game's colours is
  // found wherever it is. Known letters are the yellow ones.
  for (int r = 1; r <= console::kRows; ++r)
    for (int c = 1; c <= console::kCols; ++c) {
      EXPECT_NE(console::CellAt(r, c).fg, colour::Yellow) << r << "," << c << "\n" << console::DumpText();
      EXPECT_NE(console::CellAt(r, c).fg, colour::LightBlue) << r << "," << c;
    }
  EXPECT_EQ(console::TextAt(2, 6, 9), "----- 100");
  EXPECT_EQ(console::TextAt(4, 68, 3), "  0");
  // The four columns where the typed note would stand.
  EXPECT_EQ(console::TextAt(18, 20, 4), "    ");
  // The data itself is checked as well as the screen, since an empty box could be drawn while its
  // module still held the last game's letters or guesses.
  EXPECT_EQ(knwnlist::GetKnownLetters(), "     ");
  EXPECT_EQ(posslist::GetCrossedOff(), std::string(26, ' '));
  EXPECT_EQ(usedlist::GetTriedLetters(), std::string(26, ' '));
  EXPECT_EQ(gueslist::GuessCount(), 0);
  EXPECT_EQ(score::Score(), 0);
  EXPECT_EQ(msgbox::MessageDepth(), 1);
}

}  // namespace
