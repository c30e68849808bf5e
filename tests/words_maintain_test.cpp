// SPDX-License-Identifier: MIT
// The word list maintenance screens against the model: the word browser with
// deletion, the word list menu, adding words, and the save on leaving.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boxes/boxes.h"
#include "console/console.h"
#include "console/glyphs.h"
#include "menu/menu.h"
#include "msgbox/msgbox.h"
#include "screen.h"
#include "words/maintain.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

using namespace testing_keys;

namespace {

const char* const kKeyHelp = "Use arrows, PgUp and PgDn, Del to delete, Esc to end";
// The count-and-character constructor is needed here: a string built from a literal of NULs would
// stop at the first one and come out empty.
const std::string kFree(5, '\0');                         // a free position as allocated
const std::string kDeleted(5, static_cast<char>(255));    // a deleted entry
const unsigned char kMarkBefore = 175, kMarkAfter = 174;  // » and «

// The screen row and first word column of a cell (numbered down the columns).
int CellRow(int cell) { return (cell - 1) % 20 + 2; }
// Eight columns of twenty cells, ten screen columns apart. Cell 45 gives row 44 % 20 + 2 = 6 and
// column 44 / 20 * 10 + 3 = 23; the highlight marks stand on either side of the five letters, in
// columns 22 and 28.
int CellCol(int cell) { return (cell - 1) / 20 * 10 + 3; }
std::string CellText(int cell) { return console::TextAt(CellRow(cell), CellCol(cell), 5); }

// The cells that show the highlight marks.
std::vector<int> HighlightedCells() {
  // Looks for the leading mark alone and returns a list instead of one cell, so that a caller can
  // tell no highlight, or one left behind by a move, from the single one it expects.
  std::vector<int> cells;
  for (int k = 1; k <= 160; ++k)
    if (console::CellAt(CellRow(k), CellCol(k) - 1).ch == kMarkBefore) cells.push_back(k);
  return cells;
}

// Strips spaces and nothing else, so the NULs of a free position and the 255s of a deleted entry
// survive in a question that quotes them. An all-blank string must be caught first, since substr
// would throw on npos.
std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Runs a screen from a queued key script and then inspects what it left on the console and in the
// store. The three runners share one result: true when the script ran dry while the screen still
// wanted a key, false when the screen returned by itself. The word list is not set here; a test
// loads its own before it runs a screen.
class MaintainTest : public ::testing::Test {
 protected:
  static inline const std::string PgUp = console::Extended(console::kPgUp);
  static inline const std::string PgDn = console::Extended(console::kPgDn);
  static inline const std::string Left = console::Extended(console::kLeft);
  static inline const std::string Right = console::Extended(console::kRight);
  static inline const std::string Home = console::Extended(console::kHome);
  static inline const std::string End = console::Extended(console::kEnd);
  static inline const std::string Del = console::Extended(console::kDel);
  static inline const std::string Ins = console::Extended(console::kIns);

  void SetUp() override {
    console::Reset();
    boxes::LoadBoxTable();
  }
  // Runs the browser until the key script ends; true when it ended that way
  // (false: Esc returned).
  template <typename... T>
  static bool Browse(const T&... keys) {
    Queue(keys...);
    return RunsOutOfKeys([] { words::BrowseWords(); });
  }
  // False means that the screen came back by itself, after an empty line or after the key that
  // follows the message about a full list. A script that stops after an ordinary entry gives true,
  // with the next prompt on the screen.
  template <typename... T>
  static bool AddWords(const T&... keys) {
    Queue(keys...);
    return RunsOutOfKeys([] { words::AddWordsScreen(); });
  }
  // One script serves the menu and the screens opened from it, so "1", Esc, "2", Enter, "3" walks
  // through the browser and the add-words screen before it leaves the menu.
  template <typename... T>
  static bool Menu(const T&... keys) {
    Queue(keys...);
    return RunsOutOfKeys([] { words::WordListMenu(); });
  }
  static std::string Message() { return console::TextAt(24, 2, 77); }
  // Fails the test, with a dump of the screen, unless exactly one cell is highlighted. It uses
  // EXPECT because ASSERT cannot be used in a function that returns a value; 0, which is no cell's
  // number, stands for no highlight.
  static int Selected() {
    const std::vector<int> cells = HighlightedCells();
    EXPECT_EQ(cells.size(), 1u) << console::DumpText();
    return cells.empty() ? 0 : cells.front();
  }
  TempWorkDir dir;
};

// --- The word browser ---

TEST_F(MaintainTest, BrowserShowsTheFirstPageDownTheColumnsWithCellOneHighlighted) {
  const std::vector<std::string> list = ManyWords(1000);
  LoadList(list);
  EXPECT_TRUE(Browse());
  for (int k = 1; k <= 160; ++k) EXPECT_EQ(CellText(k), list[k - 1]) << "cell " << k;
  EXPECT_EQ(CellText(21), list[20]);  // the top of the second column
  // The same cell by literal coordinates, so that a mistake in CellRow or CellCol cannot hide
  // itself.
  EXPECT_EQ(console::TextAt(2, 13, 5), list[20]);
  // Between the words only the highlight's columns are written.
  EXPECT_EQ(console::TextAt(3, 8, 5), "     ");
  // The help has 52 characters in a line of 77, which leaves 25 blanks: 12 go before it and the
  // odd one after it. The line starts in column 2, so the text starts in column 14.
  EXPECT_EQ(Message(), std::string(12, ' ') + kKeyHelp + std::string(13, ' '));
  EXPECT_EQ(console::CellAt(24, 14).ch, 'U');
  EXPECT_EQ(console::CellAt(23, 1).ch, static_cast<unsigned char>(glyph::FrameTopLeft));  // the message box's frame
  EXPECT_EQ(words::PageTop(), 1);
  EXPECT_EQ(Selected(), 1);
  EXPECT_FALSE(console::CursorVisible());
}

TEST_F(MaintainTest, HighlightMarksTheWordInYellowBetweenMarksThatPointAtIt) {
  const std::vector<std::string> list = ManyWords(200);
  LoadList(list);
  // Right moves by a column of twenty and Down by one, so two Rights and four Downs lead from cell
  // 1 to 1 + 40 + 4 = 45. The last two numbers are the screen columns of the marks.
  struct Case {
    std::vector<std::string> keys;
    int cell, row, before, after;
  } cases[] = {
      {{}, 1, 2, 2, 8},
      {{Right, Right, Down, Down, Down, Down}, 45, 6, 22, 28},
      {{End}, 160, 21, 72, 78},
  };
  for (const Case& c : cases) {
    console::QueueKeys(c.keys);
    EXPECT_TRUE(RunsOutOfKeys([] { words::BrowseWords(); }));
    EXPECT_EQ(Selected(), c.cell);
    EXPECT_EQ(console::CellAt(c.row, c.before).ch, kMarkBefore) << c.cell;
    EXPECT_EQ(console::CellAt(c.row, c.after).ch, kMarkAfter) << c.cell;
    EXPECT_EQ(console::TextAt(c.row, c.before + 1, 5), list[c.cell - 1]);
    // Seven columns take in the mark, the five letters and the other mark.
    for (int fg : ForegroundsAt(c.row, c.before, 7)) EXPECT_EQ(fg, colour::Yellow) << c.cell;
    EXPECT_EQ(console::CellAt(c.row, c.before).bg, colour::Blue);
    // The colour is ordinary text again afterwards.
    EXPECT_EQ(console::Foreground(), 15);
  }
  // A cell left behind is written back in white between blanks.
  EXPECT_TRUE(Browse(Down));
  EXPECT_EQ(console::TextAt(2, 2, 7), " " + list[0] + " ");
  for (int fg : ForegroundsAt(2, 2, 7)) EXPECT_EQ(fg, colour::White);
}

TEST_F(MaintainTest, PagesOfAThousandWordsEndWithTheLastHundredAndSixty) {
  const std::vector<std::string> list = ManyWords(1000);
  LoadList(list);
  // The last page is a full one: its top is 1000 - 159 = 841, so the sixth PgDn stops there
  // instead of going on to 961. PgUp then steps back 160 from where the page stands, to 681, and
  // not to the 801 visited on the way down.
  struct Case {
    std::vector<std::string> keys;
    int pageTop;
  } cases[] = {
      {{PgDn}, 161},
      {{PgDn, PgDn}, 321},
      {{PgDn, PgDn, PgDn}, 481},
      {{PgDn, PgDn, PgDn, PgDn}, 641},
      {{PgDn, PgDn, PgDn, PgDn, PgDn}, 801},
      {{PgDn, PgDn, PgDn, PgDn, PgDn, PgDn}, 841},
      {{PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgDn}, 841},
      {{PgDn, PgDn, PgDn, PgDn, PgDn, PgDn, PgUp}, 681},
      {{PgUp}, 1},
      {{PgDn, PgUp}, 1},
  };
  // The list is loaded once for all the cases: a new run of the browser starts again at the first
  // page and cell 1, whatever page the run before ended on.
  for (const Case& c : cases) {
    console::QueueKeys(c.keys);
    EXPECT_TRUE(RunsOutOfKeys([] { words::BrowseWords(); }));
    EXPECT_EQ(words::PageTop(), c.pageTop) << c.keys.size() << " keys";
    EXPECT_EQ(CellText(1), list[c.pageTop - 1]);
    // Cell 160 shows position pageTop + 159, which is index pageTop + 158 in the list. With the
    // top at 841 that is index 999, the last word.
    EXPECT_EQ(CellText(160), list[c.pageTop + 158]);
    EXPECT_EQ(Selected(), 1);
  }
}

TEST_F(MaintainTest, PageChangesOnTheFirstAndLastPageRedrawThemWithCellOneSelected) {
  const std::vector<std::string> list = ManyWords(400);
  LoadList(list);
  // End and Up leave the highlight on cell 159, so its return to cell 1 shows that PgUp acted
  // although there is no earlier page.
  EXPECT_TRUE(Browse(End, Up, PgUp));
  EXPECT_EQ(words::PageTop(), 1);
  EXPECT_EQ(Selected(), 1);
  // With 400 words the last page starts at 400 - 159 = 241. The second PgDn is held there, Right
  // and Down go to cell 22, and the third PgDn keeps the page but puts the highlight back on cell
  // 1.
  EXPECT_TRUE(Browse(PgDn, PgDn, Right, Down, PgDn));
  EXPECT_EQ(words::PageTop(), 241);
  EXPECT_EQ(CellText(160), list[399]);
  EXPECT_EQ(Selected(), 1);
}

TEST_F(MaintainTest, MovesWrapAroundThePage) {
  // More words than a page holds, so that a move off either end could turn the page if it did not
  // wrap within it.
  LoadList(ManyWords(500));
  // Up and Down step by one through all 160 cells, so leaving the top of a column lands at the
  // foot of the one before: 41 goes to 40. Left and Right step by twenty, modulo 160, and keep the
  // row: Left from cell 5 gives 5 - 20 + 160 = 145, and Right from 160 gives 20.
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    int cell;
  } cases[] = {
      {"Up from cell 1", {Up}, 160},
      {"Down from cell 160", {End, Down}, 1},
      {"Up from the top of a column", {Right, Right, Up}, 40},
      {"Down from the bottom of a column", {End, Left, Left, Left, Left, Left, Left, Left, Down}, 21},
      {"Left from the first column", {Down, Down, Down, Down, Left}, 145},
      {"Right from the last column", {End, Right}, 20},
      {"Right from the last column, top row", {Left, Right}, 1},
      {"Home", {Right, Down, Home}, 1},
      {"End", {Down, End}, 160},
      {"Down within a column", {Down, Down}, 3},
  };
  for (const Case& c : cases) {
    console::QueueKeys(c.keys);
    EXPECT_TRUE(RunsOutOfKeys([] { words::BrowseWords(); }));
    EXPECT_EQ(Selected(), c.cell) << c.what;
    EXPECT_EQ(words::PageTop(), 1) << c.what;
  }
}

TEST_F(MaintainTest, KeysThatDoNotApplyChangeNothing) {
  LoadList(ManyWords(300));
  EXPECT_TRUE(Browse(Down, Down));
  const std::string text = console::DumpText(), colours = console::DumpColours();
  // The two Downs are repeated because a new run starts at cell 1. Both runs therefore reach cell
  // 3, and any difference between the dumps comes from the keys after them.
  EXPECT_TRUE(Browse(Down, Down, "aZ09 ", Enter, Tab, Backspace, Ins, console::Extended(59)));
  EXPECT_EQ(console::DumpText(), text);
  EXPECT_EQ(console::DumpColours(), colours);
  EXPECT_EQ(Selected(), 3);
  EXPECT_EQ(console::BellCount(), 0);
  EXPECT_FALSE(words::ListChanged());
}

TEST_F(MaintainTest, EscReturnsWithTheHighlightLeftOnTheScreen) {
  LoadList(ManyWords(300));
  EXPECT_FALSE(Browse(Down, Esc));
  EXPECT_EQ(Selected(), 2);
}

TEST_F(MaintainTest, DelAsksOnTheMessageLineAndNLeavesEverythingAsItWas) {
  const std::vector<std::string> list = ManyWords(300);
  LoadList(list);
  EXPECT_TRUE(Browse(Down, Del));
  EXPECT_EQ(Trimmed(Message()), "Do you want to delete " + list[1] + "?");
  // The question has 28 characters, so 24 of the 49 blanks go before it and it starts in column
  // 26.
  EXPECT_EQ(console::TextAt(24, 26, 3), "Do ");
  EXPECT_EQ(Selected(), 2);

  // Neither "x" nor Enter answers the question. It stays open until "n", after which the browser
  // is back in charge with its help line.
  EXPECT_TRUE(Browse(Down, Del, "x", Enter, "n"));
  EXPECT_EQ(Trimmed(Message()), kKeyHelp);
  // Just the key help is left: the question must take its own message away when it is answered.
  EXPECT_EQ(msgbox::MessageDepth(), 1);
  EXPECT_EQ(StoredList(), list);
  EXPECT_FALSE(words::ListChanged());
  EXPECT_EQ(CellText(2), list[1]);
  EXPECT_EQ(Selected(), 2);
}

TEST_F(MaintainTest, DelAnsweredYesBlanksTheEntryUntilTheSave) {
  const std::vector<std::string> list = ManyWords(300);
  LoadList(list);
  // On the second page (161 to 300 is the last page, from 141).
  EXPECT_TRUE(Browse(PgDn, Down, Down, Del, "y"));
  EXPECT_EQ(words::PageTop(), 141);
  EXPECT_EQ(words::ToString(words::Entry(143)), kDeleted);
  EXPECT_TRUE(words::ListChanged());
  EXPECT_EQ(CellText(3), kDeleted);
  EXPECT_EQ(Trimmed(Message()), kKeyHelp);
  EXPECT_EQ(Selected(), 3);
  // Every other word keeps its position.
  std::vector<std::string> expected = list;
  // Cell 3 of a page that starts at 141 is position 143, counted from one, and so index 142 here.
  expected[142] = kDeleted;
  EXPECT_EQ(StoredList(), expected);
  // A deletion overwrites the entry in place. The count still includes it, so positions after it,
  // and with them the pages of the browser, do not shift before the save.
  EXPECT_EQ(words::WordCount(), 300);

  // Del on the deleted entry asks about a blank word.
  EXPECT_TRUE(Browse(PgDn, Down, Down, Del));
  EXPECT_EQ(Trimmed(Message()), "Do you want to delete " + kDeleted + "?");
}

TEST_F(MaintainTest, ShortListIsOnePageWithFreeCellsThatCanBeSelectedAndMarked) {
  const std::vector<std::string> list = ManyWords(30);
  LoadList(list);
  // Thirty words do not fill a page, so the last page's top would fall below 1 and is held at 1.
  // The cells past the list show the unused positions behind it.
  EXPECT_TRUE(Browse(PgDn));
  EXPECT_EQ(words::PageTop(), 1);
  EXPECT_EQ(CellText(30), list[29]);
  for (int k = 31; k <= 160; ++k) EXPECT_EQ(CellText(k), kFree) << k;

  EXPECT_TRUE(Browse(End, Del));
  EXPECT_EQ(Selected(), 160);
  EXPECT_EQ(Trimmed(Message()), "Do you want to delete " + kFree + "?");
  EXPECT_FALSE(words::ListChanged());

  EXPECT_TRUE(Browse(End, Del, "Y"));
  EXPECT_TRUE(words::ListChanged());
  // Position 160 lies past the words counted, so StoredList, which stops at the last counted
  // position, does not see the mark. The answer still sets the changed flag although no word was
  // lost.
  EXPECT_EQ(StoredList(), list);
  EXPECT_EQ(words::WordCount(), 30);
  EXPECT_EQ(words::AddedCount(), 0);
  EXPECT_EQ(words::ToString(words::Entry(160)), kDeleted);
}

TEST_F(MaintainTest, EmptyListShowsFreeCells) {
  LoadList({});
  EXPECT_TRUE(Browse(PgUp, Up));
  EXPECT_EQ(words::PageTop(), 1);
  EXPECT_EQ(Selected(), 160);
  EXPECT_EQ(CellText(1), kFree);
}

// --- The word list menu ---

TEST_F(MaintainTest, WordMenuCentresItsLinesInBoxTen) {
  LoadList({"HELLO"});
  EXPECT_TRUE(Menu());
  // Lines are centred in the box's columns 15 to 65, 51 wide, with an odd blank going to the
  // right. The title has 21 characters, so it starts at 15 + 30 / 2 = 30; the 24 characters of the
  // first choice start at 15 + 27 / 2 = 28, rounded down. The last line's three leading blanks
  // count as part of its text.
  struct Line {
    int row, col;
    const char* text;
  } lines[] = {{8, 30, "Word List Maintenance"},
               {10, 28, "1. View and Delete Words"},
               {12, 30, "2. Add Words to List"},
               {14, 29, "3. Return to Main Menu"},
               {16, 25, "   Enter number of your choice"}};
  for (const Line& l : lines) {
    EXPECT_TEXT_AT(l.row, l.col, l.text);
    EXPECT_EQ(console::CellAt(l.row, l.col - 1).ch, ' ') << l.text;
    for (int fg : ForegroundsAt(l.row, l.col, static_cast<int>(std::string(l.text).size())))
      EXPECT_EQ(fg, colour::White);
  }
  EXPECT_EQ(console::CellAt(7, 15).ch, static_cast<unsigned char>(glyph::FrameTopLeft));
  EXPECT_EQ(console::CellAt(18, 65).ch, static_cast<unsigned char>(glyph::FrameBottomRight));
  EXPECT_FALSE(console::CursorVisible());
}

TEST_F(MaintainTest, WordMenuIgnoresOtherKeysAndTakesAScanCodeAsACharacter) {
  LoadList({"HELLO"});
  EXPECT_TRUE(Menu());
  const std::string text = console::DumpText();
  // Esc ends the browser but not this menu. The same dump as before shows that the refused keys
  // leave no echo either.
  EXPECT_TRUE(Menu("0", "4", "a", Enter, Esc, Tab));
  EXPECT_EQ(console::DumpText(), text);
  // An extended key whose scan code is "2" opens the add-words screen.
  console::QueueKeys({console::Extended('2')});
  EXPECT_TRUE(RunsOutOfKeys([] { words::WordListMenu(); }));
  EXPECT_TEXT_AT(5, 1, "==> ");
}

TEST_F(MaintainTest, WordMenuComesBackOnAClearedScreenAfterEachScreen) {
  LoadList(ManyWords(200));
  EXPECT_TRUE(Menu("1", Esc));
  EXPECT_TEXT_AT(8, 30, "Word List Maintenance");
  // The browser returns with its highlight still on the screen, so the menu has to clear the
  // screen before it draws its box; otherwise words and marks would show around it.
  EXPECT_TRUE(HighlightedCells().empty());
  EXPECT_EQ(console::TextAt(2, 3, 5), "     ");
  EXPECT_TRUE(Menu("2", Enter));
  EXPECT_TEXT_AT(8, 30, "Word List Maintenance");
  EXPECT_EQ(console::TextAt(2, 1, 10), std::string(10, ' '));
}

TEST_F(MaintainTest, MainMenuChoiceThreeOpensTheWordListMenu) {
  LoadList({"HELLO"});
  Queue("3");
  EXPECT_TRUE(RunsOutOfKeys([] { menu::MainMenu(); }));
  EXPECT_TEXT_AT(8, 30, "Word List Maintenance");
  // The first "3" opens the word list menu, the second returns from it, and "4" ends the main
  // menu, which is why this run does not run out of keys.
  Queue("3", "3", "4");
  EXPECT_FALSE(RunsOutOfKeys([] { menu::MainMenu(); }));
}

// --- Adding words ---

TEST_F(MaintainTest, AddWordsShowsItsInstructionsAndTheFirstPrompt) {
  LoadList({"HELLO"});
  EXPECT_TRUE(AddWords());
  EXPECT_EQ(console::TextAt(1, 1, 80), std::string(80, ' '));
  EXPECT_TEXT_AT(2, 1, "   Enter the words you want to add, one per line.");
  EXPECT_TEXT_AT(3, 1, "   Press <Return> at the beginning of a line to end.");
  EXPECT_EQ(console::TextAt(4, 1, 80), std::string(80, ' '));
  EXPECT_TEXT_AT(5, 1, "==> ");
  EXPECT_EQ(console::CursorRow(), 5);
  EXPECT_EQ(console::CursorCol(), 5);
}

TEST_F(MaintainTest, EmptyOrBlankLineEndsTheScreen) {
  LoadList({"HELLO"});
  EXPECT_FALSE(AddWords(Enter));
  // Blanks are trimmed before the entry is judged, so this line counts as empty and ends the
  // screen instead of being refused for its length.
  EXPECT_FALSE(AddWords("     ", Enter));
  EXPECT_FALSE(words::ListChanged());
  EXPECT_EQ(console::BellCount(), 0);
}

TEST_F(MaintainTest, EntryIsTrimmedUpperCasedAndAppended) {
  LoadList({"HELLO"});
  // The last Enter is the empty line that ends the screen. The first entry is nine characters as
  // typed and passes because its length is taken after the trim.
  EXPECT_FALSE(AddWords("  abcde  ", Enter, "ZeBrA", Enter, Enter));
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"HELLO", "ABCDE", "ZEBRA"}));
  EXPECT_TRUE(words::ListChanged());
  EXPECT_EQ(console::BellCount(), 0);
  // Nothing shown between the entries: each prompt follows on the next row.
  EXPECT_TEXT_AT(5, 1, "==>   abcde  ");
  EXPECT_TEXT_AT(6, 1, "==> ZeBrA");
  EXPECT_TEXT_AT(7, 1, "==> ");
}

TEST_F(MaintainTest, BadEntriesRingTheBellWithTheirMessage) {
  LoadList({"HELLO"});
  // Length is measured after the trim but inner blanks count: "a b c" has five characters and
  // fails for its blanks, while "  x " shrinks to one and fails for its length. "hello" is
  // compared in capitals.
  struct Case {
    const char* entry;
    const char* message;
  } cases[] = {
      {"AB-DE", "         You may not use punctuation or numbers"},
      {"12345", "         You may not use punctuation or numbers"},
      {"a b c", "         You may not use punctuation or numbers"},
      {"abcd", "          Words must be 5 letters long"},
      {"abcdef", "          Words must be 5 letters long"},
      {"  x ", "          Words must be 5 letters long"},
      {"hello", "          That word is already in the list"},
  };
  for (const Case& c : cases) {
    console::Reset();
    EXPECT_TRUE(AddWords(c.entry, Enter));
    EXPECT_EQ(console::BellCount(), 1) << c.entry;
    // The whole row is compared, so nothing may follow the message on it.
    EXPECT_EQ(console::TextAt(6, 1, 80), std::string(c.message) + std::string(80 - std::string(c.message).size(), ' '))
        << c.entry;
    EXPECT_TEXT_AT(7, 1, "==> ");
    EXPECT_EQ(StoredList(), (std::vector<std::string>{"HELLO"})) << c.entry;
  }
  EXPECT_FALSE(words::ListChanged());
}

TEST_F(MaintainTest, WordTypedTwiceIsRefusedTheSecondTime) {
  LoadList({"HELLO"});
  // The second entry differs in case alone. An appended word counts as known at once, without
  // waiting for the sort or the save.
  EXPECT_TRUE(AddWords("level", Enter, "LEVEL", Enter));
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"HELLO", "LEVEL"}));
  EXPECT_EQ(console::BellCount(), 1);
  EXPECT_TEXT_AT(7, 1, "          That word is already in the list");
}

// Starts with the room for added words used up: one loaded word and as many appended ones as a
// load leaves room for. This is the limit that a restart lifts, unlike the limit on what the file
// can hold.
class FullListTest : public MaintainTest {
 protected:
  void SetUp() override {
    MaintainTest::SetUp();
    LoadList({"HELLO"});
    // The words QUAAA, QUAAB and so on are distinct and differ from HELLO and ZEBRA, so they fill
    // the room without making either entry ambiguous. The list is built before the first append,
    // so its length does not depend on what the appends do.
    for (const std::string& w : Sequence("QU", words::AddRoom())) words::AppendWord(w);
    // A fatal failure in SetUp keeps the test body from running on a list that is not full.
    ASSERT_EQ(words::AddedCount(), words::AddRoom());
  }
};

TEST_F(FullListTest, NewWordGetsTheTwoLineMessageAndEndsTheScreenAfterAKey) {
  // The last two entries are not words, yet they get the message about a full list: that check
  // comes before the one for punctuation and numbers. The checks for a known word and for the
  // length come earlier still, as KnownWordAndWrongLengthStillGetTheirOwnMessages shows.
  for (const char* entry : {"zebra", "AB-DE", "12345"}) {
    console::Reset();
    // Keys typed before the message do not end the wait; the one after it does.
    EXPECT_FALSE(AddWords(entry, Enter, "x", Pause, "y")) << entry;
    EXPECT_EQ(console::BellCount(), 1);
    EXPECT_TEXT_AT(6, 1, "          The word list is presently full.");
    EXPECT_TEXT_AT(7, 1, "          End the program and restart it to add more words");
    // The wait itself must take the "y"; a key left over would go to whatever screen reads next.
    EXPECT_FALSE(console::KeysLeft());
    EXPECT_FALSE(words::IsKnownWord("ZEBRA"));
    EXPECT_EQ(words::AddedCount(), 200);
  }
  // Until a key comes the screen waits.
  EXPECT_TRUE(AddWords("zebra", Enter));
}

// At the most words the file can count a restart gives no room: the screen
// says so, and that deleting words does.
TEST_F(MaintainTest, AListAtTheFilesLimitSaysDeletingMakesRoom) {
  // The first size is full as loaded. The second leaves five positions, which are filled with
  // copies of one word: AppendWord does not refuse a word already in the list, so the loop comes
  // to an end.
  for (const int loaded : {words::kMaxWords, words::kMaxWords - 5}) {
    SCOPED_TRACE(loaded);
    words::SetList(WordsOf(ManyWords(loaded)));
    while (!words::ListIsFull()) words::AppendWord("ZZZZZ");
    console::Reset();
    EXPECT_FALSE(AddWords("zebra", Enter, Pause, "x"));
    EXPECT_EQ(console::BellCount(), 1);
    EXPECT_TEXT_AT(6, 1, "          The word list holds the most words a list can hold.");
    EXPECT_TEXT_AT(7, 1, "          Deleting words makes room for more.");
    EXPECT_EQ(words::WordCount() + words::AddedCount(), words::kMaxWords);
  }
}

// At the file's limit a deletion makes room at once, in the sorted part or in
// the words added since the load; a list full for the room a load gives
// stays full until a restart, whatever is deleted.
TEST_F(MaintainTest, ADeletionAtTheFilesLimitMakesRoomAtOnce) {
  for (const int loaded : {words::kMaxWords, words::kMaxWords - 5}) {
    SCOPED_TRACE(loaded);
    words::SetList(WordsOf(ManyWords(loaded)));
    while (!words::ListIsFull()) words::AppendWord("ZZZZZ");
    words::DeleteEntry(words::WordCount() + words::AddedCount());  // the last word, sorted or added
    EXPECT_FALSE(words::ListIsFull());
    console::Reset();
    EXPECT_TRUE(AddWords("zebra", Enter));
    EXPECT_TRUE(words::IsKnownWord("ZEBRA"));
    EXPECT_TRUE(words::ListIsFull());
    // WordsHeld leaves out entries marked as deleted. With kMaxWords loaded, one marked and ZEBRA
    // added, there is one position more than that in use, but the words held are exactly the
    // limit.
    EXPECT_EQ(words::WordsHeld(), words::kMaxWords);
    // The save writes the words held, the file's most.
    words::SetFileName("ZWORDS.ZOR");
    // An empty string means that the save succeeded. The count read back from the file then shows
    // that the marked entry was not written.
    EXPECT_EQ(words::SaveWordListQuietly(), "");
    EXPECT_EQ(words::ReadImage(ReadFile("ZWORDS.ZOR")).count, words::kMaxWords);
  }
  words::SetList(WordsOf(ManyWords(1000)));
  while (!words::ListIsFull()) words::AppendWord("ZZZZZ");
  // Here the room for added words runs out long before the file's limit. Deleting frees no
  // position at the end, so the append that follows is dropped without a report, and the unchanged
  // capacity shows that the storage was not enlarged for it.
  const int capacity = words::Capacity();
  words::DeleteEntry(1);
  EXPECT_TRUE(words::ListIsFull());
  words::AppendWord("ZEBRA");
  EXPECT_FALSE(words::IsKnownWord("ZEBRA"));
  EXPECT_EQ(words::Capacity(), capacity);
}

TEST_F(FullListTest, KnownWordAndWrongLengthStillGetTheirOwnMessages) {
  EXPECT_TRUE(AddWords("hello", Enter, "abc", Enter));
  EXPECT_TEXT_AT(6, 1, "          That word is already in the list");
  // The refused "hello" takes rows 5 and 6, so "abc" is typed on row 7 and its message follows on
  // row 8.
  EXPECT_TEXT_AT(8, 1, "          Words must be 5 letters long");
  EXPECT_EQ(console::BellCount(), 2);
}

TEST_F(MaintainTest, ScreenScrollsWhenItFills) {
  LoadList({});
  const std::vector<std::string> entries = Sequence("KA", 23);
  std::vector<std::string> keys;
  for (const std::string& w : entries) {
    // QueueKeys takes one string for each key, so the words are split into single characters.
    for (char c : w) keys.emplace_back(1, c);
    keys.push_back(Enter);
  }
  console::QueueKeys(keys);
  EXPECT_TRUE(RunsOutOfKeys([] { words::AddWordsScreen(); }));
  EXPECT_EQ(StoredList(), entries);
  // 23 entries from row 5 need three rows more than the screen has: the
  // heading has scrolled away and the prompt waits on the bottom row.
  EXPECT_EQ(console::TextAt(1, 1, 80), std::string(80, ' '));
  // The prompt after 23 entries would stand on row 28, so the screen has moved up by three: the
  // first entry goes from row 5 to row 2 and the last from row 27 to row 24. Row 1 now shows the
  // blank row that was under the heading.
  EXPECT_TEXT_AT(2, 1, "==> " + entries[0]);
  EXPECT_TEXT_AT(24, 1, "==> " + entries[22]);
  EXPECT_TEXT_AT(25, 1, "==> ");
  EXPECT_EQ(console::CursorRow(), 25);
  EXPECT_EQ(console::DumpText().find("Enter the words"), std::string::npos);
}

// A word of the list after a deleted one is still found (never appended
// twice); the deleted word itself may be typed in again.
TEST_F(MaintainTest, DeletedWordCanBeAddedAgainAndWordsAfterItAreStillKnown) {
  LoadList({"ABACK", "ABASE", "ABATE", "ACORN"});
  // Both deletions are at the front, where the marks break the alphabetical order that a search
  // relies on; ABATE and ACORN must be found behind them all the same. ABACK is no longer known,
  // so it is appended after the sorted part and its old position stays marked.
  EXPECT_TRUE(Menu("1", Del, "y", Down, Del, "y", Esc, "2", "abate", Enter, "aback", Enter, "acorn", Enter));
  EXPECT_EQ(console::TextAt(6, 1, 42), "          That word is already in the list");
  EXPECT_EQ(console::TextAt(7, 1, 9), "==> aback");
  EXPECT_TEXT_AT(8, 1, "==> acorn");
  EXPECT_TEXT_AT(9, 1, "          That word is already in the list");
  EXPECT_EQ(StoredList(), (std::vector<std::string>{kDeleted, kDeleted, "ABATE", "ACORN", "ABACK"}));
}

// --- Saving on leaving the menu ---

TEST_F(MaintainTest, LeavingAfterDeletionsAndAdditionsWritesTheNewListOnce) {
  LoadList({"ABACK", "ABASE", "ABATE", "CRANE", "CRATE", "HELLO", "LEVEL"});
  // Deletes ABACK (cell 1), ABATE (cell 3) and CRATE (cell 5); adds ZEBRA and ABBEY.
  EXPECT_FALSE(Menu("1", Del, "y", Down, Down, Del, "Y", Down, Down, Del, "y", Esc,  //
                    "2", "zebra", Enter, "abbey", Enter, Enter, "3"));
  EXPECT_TEXT_AT(1, 1, "Sorting and saving new word list ");
  // The file starts with the number of words, low byte first. Then comes a group for each pair of
  // first letters in use: how many words it has, the two letters, and three more letters for each
  // word. ABASE and ABBEY share AB, so their group is 2, A, B, ASE, BEY.
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), Bytes({6, 0,                                       // six words
                                           2, 'A', 'B', 'A', 'S', 'E', 'B', 'E', 'Y',  // ABASE ABBEY
                                           1, 'C', 'R', 'A', 'N', 'E',                 // CRANE
                                           1, 'H', 'E', 'L', 'L', 'O',                 // HELLO
                                           1, 'L', 'E', 'V', 'E', 'L',                 // LEVEL
                                           1, 'Z', 'E', 'B', 'R', 'A'}));              // ZEBRA
  EXPECT_FALSE(words::ListChanged());
  const std::vector<std::string> saved = {"ABASE", "ABBEY", "CRANE", "HELLO", "LEVEL", "ZEBRA"};
  // The save also replaces the list in memory: the marks are gone and the added words are sorted
  // in, so positions from before it no longer hold.
  EXPECT_EQ(StoredList(), saved);
  // A new start loads the same list.
  console::Reset();
  words::LoadWordList();
  EXPECT_EQ(StoredList(), saved);
  EXPECT_TRUE(words::IsKnownWord("ABBEY"));
  EXPECT_FALSE(words::IsKnownWord("ABATE"));
}

TEST_F(MaintainTest, LeavingWithoutAChangeWritesNothingAndShowsNoSaveScreen) {
  LoadList({"ABACK", "HELLO"});
  struct stat before {};
  ASSERT_EQ(stat("ZWORDS.ZOR", &before), 0);
  const std::vector<unsigned char> bytes = ReadFile("ZWORDS.ZOR");
  // Browsing, a deletion answered N and an empty add-words screen change nothing.
  EXPECT_FALSE(Menu("1", PgDn, Down, Del, "n", Esc, "2", Enter, "3"));
  // The save screen would have replaced the menu, so the menu still being there is a first sign
  // that nothing was saved.
  EXPECT_TEXT_AT(8, 30, "Word List Maintenance");
  EXPECT_EQ(console::DumpText().find("Sorting"), std::string::npos);
  struct stat after {};
  ASSERT_EQ(stat("ZWORDS.ZOR", &after), 0);
  // Equal bytes would not prove that nothing was written, since a save of the same words gives the
  // same file. A new inode would show a file put in its place, and a new modification time one
  // written over.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), bytes);
}

TEST_F(MaintainTest, MarkingAFreeCellStillSavesOnLeaving) {
  LoadList({"ABACK", "HELLO"});
  EXPECT_FALSE(Menu("1", End, Del, "y", Esc, "3"));
  EXPECT_TEXT_AT(1, 1, "Sorting and saving new word list ");
  // The mark lies beyond the words counted, so the save that it sets off writes the same two words
  // again.
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), words::EncodeList(WordsOf({"ABACK", "HELLO"})));
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"ABACK", "HELLO"}));
  EXPECT_FALSE(words::ListChanged());
}

// Another game may save the list while this one browses; a word deleted here
// must still be gone from the file after this game's save.
TEST_F(MaintainTest, DeletedWordStaysDeletedWhenAnotherGameSavedMeanwhile) {
  LoadList({"ABACK", "CRANE", "HELLO"});
  // The run stops inside the menu before "3", so CRANE is marked in memory and nothing has been
  // saved when the file is replaced below.
  EXPECT_TRUE(Menu("1", Down, Del, "y", Esc));
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK", "CRANE", "HELLO", "LEVEL"})));
  Queue("3");
  EXPECT_FALSE(RunsOutOfKeys([] { words::WordListMenu(); }));
  console::Reset();
  words::LoadWordList();
  const std::vector<std::string> saved = StoredList();
  // Counting, rather than looking a word up, also catches a word that the save wrote twice when
  // both games held it.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), "CRANE"), 0);
  EXPECT_EQ(std::count(saved.begin(), saved.end(), "ABACK"), 1);
  EXPECT_EQ(std::count(saved.begin(), saved.end(), "HELLO"), 1);
}
