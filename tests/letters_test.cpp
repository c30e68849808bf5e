// SPDX-License-Identifier: MIT
// The Known, Possible and Untried Letters boxes, driven with key scripts on a
// play screen drawn as a game draws it.
#include <gtest/gtest.h>

#include <string>

#include "play_screen.h"
#include "screen.h"

using namespace testing_keys;

namespace {

// Drives the letter boxes with scripted keys and recorded guesses, then reads the cells, colours
// and stored letters back. The boxes share state: known letters, crossed-off letters and guesses
// together decide the colours, and a known letter's yellow wins over crossed-off light blue. A
// script that ends without a leaving key stops the editor in mid-edit, so focus, prompt and cursor
// can be checked, and the next call carries on with the same letters. The winning word is HELLO,
// so EERIE, QUERY and TIRED score above 0, while QUICK shares no letter with it.
const char* const kKnownHelp = "Enter letter, Backspace to erase, <TAB> for next box, <Return> to end";
const char* const kPossibleHelp = "Enter letter to change, <TAB> for notes, <Return> to end";
const char* const kNotesHelp = "Move with arrows, erase with backspace, <TAB> or <ESC> to leave";
// 26 letters with a blank after each make 52 cells, the width the colour checks read. From column
// 21 the nth letter stands at 19 + 2n: A at 21, Z at 71.
const std::string kAlphabet = "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z ";

// Queues the keys and runs the Known editor on them. True means the editor still wanted a key when
// the script ended; false means it returned by itself, so the result also tells whether a key
// leaves the box.
template <typename... T>
bool EditKnown(const T&... keys) {
  Queue(keys...);
  return RunsOutOfKeys([] { knwnlist::EditKnownLetters(); });
}

// Does the same for the Possible editor. With no arguments it queues nothing, which shows the box
// just as it waits for its first key.
template <typename... T>
bool EditPossible(const T&... keys) {
  Queue(keys...);
  return RunsOutOfKeys([] { posslist::EditPossibleLetters(); });
}

// Writes a mark over a cell, so a test can see whether a box redrew it.
void Mark(int row, int col) {
  console::MoveCursor(row, col, false);
  console::PutText("*");
}

}  // namespace

using KnownLettersBox = PlayScreen;
using PossibleLettersBox = PlayScreen;
using UntriedLettersBox = PlayScreen;

TEST_F(KnownLettersBox, StartsEmpty) {
  EXPECT_TEXT_AT(2, 43, "Known Letters");
  EXPECT_EQ(console::CellAt(2, 43).fg, colour::White);
  // The dashes exist on the screen alone: the stored list pads its unused places with blanks, as
  // the last check shows.
  EXPECT_EQ(console::TextAt(4, 47, 5), "-----");
  for (int fg : ForegroundsAt(4, 47, 5)) EXPECT_EQ(fg, colour::LightGrey);
  EXPECT_EQ(FrameColour(boxes::KnownLettersBox), colour::White);
  EXPECT_EQ(knwnlist::GetKnownLetters(), "     ");
}

TEST_F(KnownLettersBox, TypedLettersAreEnteredUpperCaseInYellow) {
  EXPECT_TRUE(EditKnown("e", "E"));
  EXPECT_EQ(console::TextAt(4, 47, 5), "EE---");
  EXPECT_EQ(ForegroundsAt(4, 47, 5), (std::vector<int>{colour::Yellow, colour::Yellow, colour::LightGrey,
                                                       colour::LightGrey, colour::LightGrey}));
  EXPECT_EQ(knwnlist::GetKnownLetters(), "EE   ");
  // The cursor waits on the next free place: 47 plus two letters gives column 49.
  EXPECT_EQ(console::CursorRow(), 4);
  EXPECT_EQ(console::CursorCol(), 49);
  EXPECT_TRUE(console::CursorVisible());
  EXPECT_EQ(Message(), kKnownHelp);
  EXPECT_EQ(RedFrames(), std::vector<int>{boxes::KnownLettersBox});
  // The Possible box is redrawn from the Known editor, so its E turns yellow without that box ever
  // having the focus.
  EXPECT_EQ(PossibleColour('E'), colour::Yellow);
}

TEST_F(KnownLettersBox, ASixthLetterIsIgnoredAndBackspaceErasesTheFifth) {
  EXPECT_TRUE(EditKnown("abcde", "f"));
  EXPECT_EQ(console::TextAt(4, 47, 6), "ABCDE ");
  EXPECT_EQ(knwnlist::GetKnownLetters(), "ABCDE");
  // With five letters in, the cursor stands one past the last place, 47 + 5 = 52. The sixth cell
  // read above must therefore stay blank.
  EXPECT_EQ(console::CursorCol(), 52);
  EXPECT_EQ(PossibleColour('F'), colour::White);
  // A second run goes on with the list the first one left, so this erases the E and brings back a
  // grey dash.
  EXPECT_TRUE(EditKnown(Backspace));
  EXPECT_EQ(console::TextAt(4, 47, 5), "ABCD-");
  EXPECT_EQ(console::CellAt(4, 51).fg, colour::LightGrey);
  EXPECT_EQ(console::CursorCol(), 51);
  EXPECT_EQ(knwnlist::GetKnownLetters(), "ABCD ");
  // Erasing must also take the yellow off in the Possible box, while D, still known, keeps it.
  EXPECT_EQ(PossibleColour('E'), colour::White);
  EXPECT_EQ(PossibleColour('D'), colour::Yellow);
}

TEST_F(KnownLettersBox, BackspaceOnAnEmptyListRedrawsNothing) {
  // A guess has to be on the screen first, or there would be no guess row whose redrawing could be
  // noticed.
  gueslist::RecordGuess("EERIE");
  Mark(9, 21);  // A in the Possible box
  Mark(2, 6);   // the first letter of the guess row
  EXPECT_TRUE(EditKnown(Backspace));
  EXPECT_EQ(console::CellAt(9, 21).ch, '*');
  EXPECT_EQ(console::CellAt(2, 6).ch, '*');
  EXPECT_EQ(console::TextAt(4, 47, 5), "-----");
  // A change redraws both.
  EXPECT_TRUE(EditKnown("x"));
  EXPECT_EQ(console::TextAt(9, 21, 1), "A");
  EXPECT_EQ(console::TextAt(2, 6, 1), "E");
}

TEST_F(KnownLettersBox, KeysThatDoNotApplyChangeNothing) {
  // Esc does not leave this box, and an extended key whose code equals Q is not taken for the
  // letter Q. The run has to end by lack of keys with E alone in the list.
  EXPECT_TRUE(EditKnown("e", Esc, "1", " ", Up, console::Extended(console::kDel), console::Extended('Q')));
  EXPECT_EQ(knwnlist::GetKnownLetters(), "E    ");
  EXPECT_EQ(console::TextAt(4, 47, 5), "E----");
  EXPECT_EQ(RedFrames(), std::vector<int>{boxes::KnownLettersBox});
  EXPECT_EQ(console::BellCount(), 0);
}

TEST_F(KnownLettersBox, EnterLeavesWithTheFrameWhite) {
  EXPECT_FALSE(EditKnown("r", Enter));
  EXPECT_TRUE(RedFrames().empty());
  EXPECT_EQ(knwnlist::GetKnownLetters(), "R    ");
  EXPECT_FALSE(console::CursorVisible());
}

TEST_F(KnownLettersBox, TabHandsOnAndEnterThereReturnsAtOnce) {
  // The keys run out inside the Possible editor, which the Known editor called, so the red frame
  // and the help line are those of the inner box.
  EXPECT_TRUE(EditKnown(Tab));
  EXPECT_EQ(RedFrames(), std::vector<int>{boxes::PossibleLettersBox});
  EXPECT_EQ(Message(), kPossibleHelp);
  // Enter in the Possible box ends the Known editor too: nothing more is read.
  Queue(Tab, Enter, "k");
  knwnlist::EditKnownLetters();
  // The k is still queued, which proves that neither editor read on after Enter.
  EXPECT_EQ(console::PollKey(), "k");
  EXPECT_TRUE(RedFrames().empty());
  EXPECT_EQ(knwnlist::GetKnownLetters(), "     ");
}

TEST_F(KnownLettersBox, ANewListShowsNoYellowLetter) {
  // Fills both sources of yellow first: H, E and L are known and HELLO is in the guess list. After
  // the reset neither the alphabet nor the guess row may show any trace of them.
  EXPECT_FALSE(EditKnown("hel", Enter));
  gueslist::RecordGuess("HELLO");
  knwnlist::InitKnownLetters();
  posslist::InitPossibleLetters();
  EXPECT_EQ(console::TextAt(4, 47, 5), "-----");
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(PossibleColour(c), colour::White) << c;
  gueslist::ShowGuessList();
  for (int fg : ForegroundsAt(2, 6, 5)) EXPECT_EQ(fg, colour::White);
}

TEST_F(PossibleLettersBox, StartsWithTheWholeAlphabetInWhite) {
  EXPECT_TEXT_AT(7, 21, "Possible Letters:");
  EXPECT_TEXT_AT(9, 21, kAlphabet);
  for (int fg : ForegroundsAt(9, 21, 52)) EXPECT_EQ(fg, colour::White);
  // Five cells cover the four of the prompt and the one at column 58 where the cursor waits.
  EXPECT_EQ(console::TextAt(7, 54, 5), "     ");
  EXPECT_EQ(FrameColour(boxes::PossibleLettersBox), colour::White);
  EXPECT_EQ(posslist::GetCrossedOff(), std::string(26, ' '));
}

TEST_F(PossibleLettersBox, ThePromptShowsOnlyWhileTheBoxHasTheFocus) {
  EXPECT_TRUE(EditPossible());
  EXPECT_TEXT_AT(7, 54, "==> ");
  EXPECT_EQ(console::CursorRow(), 7);
  EXPECT_EQ(console::CursorCol(), 58);
  EXPECT_TRUE(console::CursorVisible());
  EXPECT_EQ(Message(), kPossibleHelp);
  EXPECT_EQ(RedFrames(), std::vector<int>{boxes::PossibleLettersBox});
  EXPECT_FALSE(EditPossible(Enter));
  EXPECT_EQ(console::TextAt(7, 54, 5), "     ");
  EXPECT_TRUE(RedFrames().empty());
}

TEST_F(PossibleLettersBox, TypingALetterTogglesItAndRedrawsTheGuessList) {
  gueslist::RecordGuess("QUERY");  // one letter in common: nothing crossed off
  EXPECT_EQ(console::CellAt(2, 6).fg, colour::White);
  EXPECT_TRUE(EditPossible("q"));
  EXPECT_EQ(PossibleColour('Q'), colour::LightBlue);
  EXPECT_EQ(console::CellAt(2, 6).fg, colour::LightBlue);
  // Crossed off, not tried: no mark in the Possible box or the guess list.
  EXPECT_EQ(console::CellAt(9, 19 + 2 * ('Q' - 'A' + 1)).mark, colour::Mark::kNone);
  EXPECT_EQ(console::CellAt(2, 6).mark, colour::Mark::kNone);
  // Each crossed-off letter is stored at its place in the alphabet, with blanks elsewhere: 16
  // blanks, Q, then 9 more make 26.
  EXPECT_EQ(posslist::GetCrossedOff(), std::string(16, ' ') + "Q" + std::string(9, ' '));
  EXPECT_TRUE(EditPossible("Q"));
  EXPECT_EQ(PossibleColour('Q'), colour::White);
  EXPECT_EQ(console::CellAt(2, 6).fg, colour::White);
  EXPECT_EQ(posslist::GetCrossedOff(), std::string(26, ' '));
  EXPECT_EQ(UntriedColour('Q'), colour::LightBlue);  // the Untried box follows only the guesses
  EXPECT_EQ(UntriedColour('A'), colour::White);
}

TEST_F(PossibleLettersBox, AKnownLetterStaysYellowUntilItIsErased) {
  // Crosses E off while it is known. The list records that at index 4 straight away, but yellow
  // hides it until the letter is erased from the Known box.
  EXPECT_TRUE(EditKnown("e", Tab, "e"));
  EXPECT_EQ(posslist::GetCrossedOff()[4], 'E');
  EXPECT_EQ(PossibleColour('E'), colour::Yellow);
  EXPECT_TRUE(EditKnown(Backspace));
  EXPECT_EQ(PossibleColour('E'), colour::LightBlue);
}

TEST_F(PossibleLettersBox, AGuessWithNoCommonLetterCrossesOffAllItsLetters) {
  // U goes in crossed off and Q restored, so the guess has to set the state and not toggle it: a
  // toggle would bring U back.
  EXPECT_TRUE(EditPossible("u", "q", "q"));  // U crossed off, Q crossed off and restored
  gueslist::RecordGuess("QUICK");
  for (char c : std::string("QUICK")) EXPECT_EQ(PossibleColour(c), colour::LightBlue) << c;
  EXPECT_EQ(PossibleColour('A'), colour::White);
  std::string expected(26, ' ');
  for (char c : std::string("QUICK")) expected[c - 'A'] = c;
  EXPECT_EQ(posslist::GetCrossedOff(), expected);
  for (int fg : ForegroundsAt(2, 6, 5)) EXPECT_EQ(fg, colour::LightBlue);
}

TEST_F(PossibleLettersBox, OnlyLettersTabAndEnterAct) {
  // Z shows that the editor does take letters; the keys after it must neither leave the box nor
  // cross off Q through the extended key with its code.
  EXPECT_TRUE(EditPossible("z", Esc, Backspace, "7", "-", Up, console::Extended('Q')));
  EXPECT_EQ(posslist::GetCrossedOff(), std::string(25, ' ') + "Z");
  EXPECT_EQ(RedFrames(), std::vector<int>{boxes::PossibleLettersBox});
  EXPECT_TEXT_AT(7, 54, "==> ");
}

TEST_F(PossibleLettersBox, TabErasesThePromptAndHandsOnToTheNotes) {
  EXPECT_TRUE(EditPossible(Tab));
  EXPECT_EQ(console::TextAt(7, 54, 5), "     ");
  EXPECT_EQ(RedFrames(), std::vector<int>{boxes::NotesBox});
  EXPECT_EQ(Message(), kNotesHelp);
  // Esc in the notes ends the Possible editor as well, so k is left unread in the queue.
  Queue(Tab, Esc, "k");
  posslist::EditPossibleLetters();
  EXPECT_EQ(console::PollKey(), "k");
  EXPECT_TRUE(RedFrames().empty());
}

TEST_F(UntriedLettersBox, RecordedGuessesMarkTheirLettersOnce) {
  EXPECT_TEXT_AT(12, 21, "Untried Letters:");
  EXPECT_TEXT_AT(14, 21, kAlphabet);
  for (int fg : ForegroundsAt(14, 21, 52)) EXPECT_EQ(fg, colour::White);
  gueslist::RecordGuess("EERIE");
  EXPECT_EQ(usedlist::GetTriedLetters(), "    E   I        R        ");
  for (char c = 'A'; c <= 'Z'; ++c)
    EXPECT_EQ(UntriedColour(c), std::string("EIR").find(c) != std::string::npos ? colour::LightBlue : colour::White)
        << c;
  // Light blue is the crossed-off colour too: the tried letters alone carry the
  // mark that shows them apart, the blanks beside them not.
  for (int col = 21; col <= 72; ++col) {
    const console::Cell cell = console::CellAt(14, col);
    const bool tried = cell.ch != ' ' && cell.fg == colour::LightBlue;
    EXPECT_EQ(cell.mark, tried ? colour::Mark::kTried : colour::Mark::kNone) << col;
  }
  EXPECT_EQ(PossibleColour('E'), colour::White);  // a count above 0 crosses nothing off
  gueslist::RecordGuess("HELLO");                 // the winning guess marks nothing
  EXPECT_EQ(usedlist::GetTriedLetters(), "    E   I        R        ");
  EXPECT_EQ(UntriedColour('H'), colour::White);
  gueslist::RecordGuess("TIRED");  // letters tried before stay tried
  EXPECT_EQ(usedlist::GetTriedLetters(), "   DE   I        R T      ");
  for (char c : std::string("DEIRT")) EXPECT_EQ(UntriedColour(c), colour::LightBlue) << c;
}

// Known letters are used up from left to right, one for each occurrence. With one E known, EERIE
// shows its first E yellow and the other two light grey; with three known, all are yellow. With no
// E known, they are plain white.
TEST_F(PlayScreen, GuessRowsAreColouredByTheKnownAndCrossedOffLetters) {
  struct Case {
    const char* known;  // typed in the Known box
    std::vector<int> colours;
  } cases[] = {
      {"e", {colour::Yellow, colour::LightGrey, colour::LightBlue, colour::White, colour::LightGrey}},
      {"ee", {colour::Yellow, colour::Yellow, colour::LightBlue, colour::White, colour::LightGrey}},
      {"eee", {colour::Yellow, colour::Yellow, colour::LightBlue, colour::White, colour::Yellow}},
      {"r",
       {colour::White, colour::White, colour::Yellow, colour::White, colour::White}},  // known wins over crossed off
      {"", {colour::White, colour::White, colour::LightBlue, colour::White, colour::White}},
  };
  gueslist::RecordGuess("EERIE");
  // R is crossed off once for the whole table, as the loop resets the known letters alone. That is
  // why R is light blue in each case but the one where it is known.
  EXPECT_TRUE(EditPossible("r"));
  for (const Case& c : cases) {
    knwnlist::InitKnownLetters();
    Queue(c.known);
    EXPECT_TRUE(RunsOutOfKeys([] { knwnlist::EditKnownLetters(); }));
    gueslist::ShowGuessList();
    EXPECT_EQ(ForegroundsAt(2, 6, 5), c.colours) << c.known;
    // Colouring leaves the text as it is: the word, three blanks and the count, which is 1
    // although EERIE has three E's.
    EXPECT_EQ(console::TextAt(2, 6, 9), "EERIE   1");
  }
}
