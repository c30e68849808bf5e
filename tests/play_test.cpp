// SPDX-License-Identifier: MIT
// Whole games played against the model with key scripts. The word list holds
// HELLO alone unless a test says otherwise, so the secret word is known.
#include <gtest/gtest.h>

#include "boxes/boxes.h"
#include "console/console.h"
#include "console/glyphs.h"
#include "console/keywait.h"
#include "gueslist/gueslist.h"
#include "msgbox/msgbox.h"
#include "play/play.h"
#include "play_screen.h"
#include "posslist/posslist.h"
#include "rules/rules.h"
#include "score/score.h"
#include "screen.h"
#include "usedlist/usedlist.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

using namespace testing_keys;

// Plays whole games from key scripts and compares the screen and the state kept by the other
// modules with what the keys should have produced. Play returns true when the script ran dry,
// which freezes the game at that point, and false when the series ended by itself. Pause separates
// keys that are already waiting from keys pressed later; it is needed before a key that answers a
// wait, since such a wait drops what was typed ahead. Repeated Play calls in one test start new
// games but share the word list, so a word added earlier is known later.
const char* const kPrompt = "Enter a 5-letter word. <TAB> to change box. <ESC> to end";

TEST_F(PlayTest, NewGameShowsTheEmptyBoxes) {
  // With no keys the game draws its screen and stops at its first request for one.
  EXPECT_TRUE(Play());
  for (int n = 1; n <= rules::kMaxGuesses; ++n) {
    EXPECT_EQ(GuessRow(n), FreshGuessRow(n)) << n;
    for (int fg : ForegroundsAt(1 + n, 6, 9)) EXPECT_EQ(fg, colour::LightGrey) << n;
  }
  EXPECT_EQ(console::TextAt(2, 21, 10), "Your Guess");
  EXPECT_EQ(console::TextAt(4, 23, 5), "-----");
  EXPECT_EQ(console::TextAt(4, 68, 3), "  0");
  EXPECT_EQ(Message(), kPrompt);
  EXPECT_EQ(FrameColour(boxes::YourGuessBox), colour::Red);
  EXPECT_EQ(FrameColour(boxes::GuessListBox), colour::White);
  EXPECT_EQ(console::CursorRow(), 4);
  EXPECT_EQ(console::CursorCol(), 23);
  EXPECT_TRUE(console::CursorVisible());
}

TEST_F(PlayTest, WinAtTheFirstGuessScoresAHundred) {
  // HELLO is in the list, so no question comes up and Enter records the guess at once. The
  // lower-case letters are recorded as capitals.
  EXPECT_TRUE(Play("hello", Enter));
  EXPECT_EQ(GuessRow(1), "HELLO 100");
  for (int fg : ForegroundsAt(2, 6, 9)) EXPECT_EQ(fg, colour::White);
  EXPECT_EQ(console::TextAt(4, 68, 3), "100");
  EXPECT_TEXT_AT(24, 30, "You guessed the word!");
  EXPECT_EQ(FrameColour(boxes::MessageBox), colour::Red);
  EXPECT_EQ(FrameColour(boxes::ScoreBox), colour::Red);
  EXPECT_EQ(console::TextAt(4, 23, 5), "HELLO");
  EXPECT_EQ(usedlist::GetTriedLetters(), std::string(26, ' '));  // the winning guess marks nothing
}

TEST_F(PlayTest, WinAtTheSecondGuessAddsTheMissToItsPoints) {
  // LEVEL is not in the list, so the y answers the question about adding it before the guess
  // counts.
  EXPECT_TRUE(Play("LEVEL", Enter, "y", "HELLO", Enter));
  EXPECT_EQ(GuessRow(1), "LEVEL   3");
  EXPECT_EQ(GuessRow(2), "HELLO  95");
  // LEVEL shares E and two Ls with HELLO, which gives 3 points, and the second guess offers 95: 3
  // + 95 = 98.
  EXPECT_EQ(console::TextAt(4, 68, 3), " 98");
  // The string has one place for each letter from A to Z: E at index 4, L at 11, V at 21. H and O
  // are missing because the winning guess is not marked.
  EXPECT_EQ(usedlist::GetTriedLetters(), "    E      L         V    ");
}

TEST_F(PlayTest, WinAtTheTwentiethGuessScoresThirtyFive) {
  EXPECT_TRUE(PlayMisses(19, {"HELLO", Enter}));
  EXPECT_EQ(GuessRow(19), "LEVEL   3");
  EXPECT_EQ(GuessRow(20), "HELLO  35");
  // 19 misses of 3 points make 57, and the twentieth guess adds 35.
  EXPECT_EQ(console::TextAt(4, 68, 3), " 92");
  EXPECT_EQ(Message(), "You guessed the word!");
}

TEST_F(PlayTest, TwentyMissesLoseAndRevealTheWord) {
  EXPECT_TRUE(PlayMisses(20));
  EXPECT_EQ(gueslist::GuessCount(), 20);
  EXPECT_EQ(GuessRow(20), "LEVEL   3");
  EXPECT_TEXT_AT(24, 26, "Sorry you didn't guess HELLO");
  EXPECT_EQ(FrameColour(boxes::MessageBox), colour::Red);
  // Unlike a win, a loss leaves the score frame white, although the 20 * 3 = 60 points stay on
  // show.
  EXPECT_EQ(FrameColour(boxes::ScoreBox), colour::White);
  EXPECT_EQ(console::TextAt(4, 68, 3), " 60");
}

TEST_F(PlayTest, EscThenYGivesUpAndRevealsTheWord) {
  // The question skips x and 1 and waits on for y. Giving up with two letters typed records no
  // guess, so the count stays 0.
  EXPECT_TRUE(Play("HE", Esc, "x", "1", "y"));
  EXPECT_EQ(Message(), "Sorry you didn't guess HELLO");
  EXPECT_EQ(FrameColour(boxes::MessageBox), colour::Red);
  EXPECT_EQ(FrameColour(boxes::YourGuessBox), colour::White);
  EXPECT_EQ(gueslist::GuessCount(), 0);
}

TEST_F(PlayTest, EscAsksWhetherToStop) {
  // Neither x nor Enter answers the question, so the keys run out while it is still open and has
  // the red frame.
  EXPECT_TRUE(Play("HEL", Esc, "x", Enter));
  EXPECT_EQ(Message(), "Do you really want to stop?");
  EXPECT_EQ(FrameColour(boxes::MessageBox), colour::Red);
  EXPECT_EQ(FrameColour(boxes::YourGuessBox), colour::White);
}

TEST_F(PlayTest, EscThenNKeepsTheTypedLetters) {
  EXPECT_TRUE(Play("HEL", Esc, "n"));
  EXPECT_EQ(Message(), kPrompt);
  EXPECT_EQ(FrameColour(boxes::MessageBox), colour::White);
  EXPECT_EQ(FrameColour(boxes::YourGuessBox), colour::Red);
  EXPECT_EQ(console::TextAt(4, 23, 5), "HEL--");
  EXPECT_EQ(console::CursorCol(), 26);
  // The question saved the prompt on the message stack; answering n takes it off again, which
  // brings the prompt back and the depth to 1.
  EXPECT_EQ(msgbox::MessageDepth(), 1);
}

TEST_F(PlayTest, GivingUpContinuesAfterNo) {
  // The LO joins the HEL kept from before the question, so Enter finds five letters and the guess
  // is HELLO.
  Queue("HEL", Esc, "n", "LO", Enter);
  EXPECT_TRUE(RunsOutOfKeys([] { play::PlayGame(); }));
  EXPECT_EQ(Message(), "You guessed the word!");
}

TEST_F(PlayTest, UnknownWordBringsAQuestionWithTheBell) {
  // The second Enter and the x are not answers. They must not add the word, and they must not ring
  // the bell again.
  EXPECT_TRUE(Play("LEVEL", Enter, Enter, "x"));
  EXPECT_EQ(console::BellCount(), 1);
  EXPECT_TEXT_AT(24, 20, "Unknown word.  Add it to the dictionary?");
}

TEST_F(PlayTest, UnknownWordAnsweredNoResetsTheField) {
  // No throws the typed word away: the field goes back to grey dashes with the cursor on column
  // 23, and no guess is used up.
  EXPECT_TRUE(Play("LEVEL", Enter, Enter, "x", "N"));
  EXPECT_EQ(Message(), kPrompt);
  EXPECT_EQ(console::TextAt(4, 23, 5), "-----");
  for (int fg : ForegroundsAt(4, 23, 5)) EXPECT_EQ(fg, colour::LightGrey);
  EXPECT_EQ(console::CursorCol(), 23);
  EXPECT_FALSE(words::IsKnownWord("LEVEL"));
  EXPECT_EQ(gueslist::GuessCount(), 0);
  EXPECT_EQ(console::BellCount(), 1);
}

TEST_F(PlayTest, UnknownWordAnsweredYesIsAddedAndRecorded) {
  EXPECT_TRUE(Play("LEVEL", Enter, "Y"));
  EXPECT_TRUE(words::IsKnownWord("LEVEL"));
  EXPECT_TRUE(words::ListChanged());
  EXPECT_EQ(GuessRow(1), "LEVEL   3");
  EXPECT_EQ(Message(), kPrompt);
}

TEST_F(PlayTest, UnknownWordInAFullListIsToldNotAddedAndStillPlayed) {
  // Adds as many words as there is room for, so that the next unknown word cannot be stored.
  for (const std::string& w : Sequence("QA", words::AddRoom())) words::AppendWord(w);
  // Taken after the filling, because the list no longer holds HELLO alone and the secret has to be
  // picked from the list that the game will use.
  const std::string secret = FixSecret(3);
  // The answer Y brings the news on the message line, and it stays until a key.
  EXPECT_TRUE(Play("LEVEL", Enter, "Y"));
  // With a five-letter word this text has exactly 77 characters, the full width of the message
  // line, so a longer wording would be cut.
  EXPECT_EQ(Message(), "The word list is full: LEVEL counts as a guess but is not added. Press a key.");
  EXPECT_EQ(GuessRow(1), "----- 100");  // not played yet
  // Sets the seed again, so that the second series picks the same secret as the one used for the
  // expected count below.
  FixSecret(3);
  // The k must come after Pause, or the wait behind the news would drop it as a key typed ahead.
  EXPECT_TRUE(Play("LEVEL", Enter, "Y", Pause, "k"));
  EXPECT_FALSE(words::IsKnownWord("LEVEL"));
  EXPECT_EQ(GuessRow(1), "LEVEL   " + std::to_string(rules::CommonLetters("LEVEL", secret)));
  EXPECT_EQ(Message(), kPrompt);
  EXPECT_EQ(msgbox::MessageDepth(), 1);  // the news was taken off the stack again
}

TEST_F(PlayTest, AnEmptyListStartsNoGameAndSaysHowToAddWords) {
  LoadList({});
  // True here means that the notice is waiting for a key; no game has started.
  EXPECT_TRUE(Play());
  EXPECT_TEXT_AT(2, 1, "   The word list is empty, so there is no word to guess.");
  EXPECT_TEXT_AT(4, 1, "   To add words, choose 3. Maintain Word List in the main menu and then");
  EXPECT_TEXT_AT(6, 1, "   one a line, with  zorps-words import FILE  and start the game again.");
  EXPECT_TEXT_AT(8, 1, "   Press a key to go back to the main menu.");
  EXPECT_NE(console::CellAt(1, 4).ch, static_cast<unsigned char>(glyph::FrameTopLeft)) << "the guess list was drawn";
  // A key goes back (the series returns) without a game or a save.
  const auto before = ReadFile("ZWORDS.ZOR");
  EXPECT_FALSE(Play(Pause, "k"));
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), before);
  EXPECT_FALSE(words::ListChanged());
}

TEST_F(PlayTest, TypingUpperCasesIgnoresASixthLetterAndBackspaceRestoresADash) {
  // The field is full after five letters, so x is ignored, and so are the digit, the space and the
  // arrow. Reading six columns shows that nothing was written behind the field.
  EXPECT_TRUE(Play("level", "x", "1", " ", Up));
  EXPECT_EQ(console::TextAt(4, 23, 6), "LEVEL ");
  for (int fg : ForegroundsAt(4, 23, 5)) EXPECT_EQ(fg, colour::White);
  EXPECT_EQ(console::CursorCol(), 28);
  EXPECT_EQ(console::BellCount(), 0);
  // The Backspace takes the fifth letter, not the ignored sixth one.
  EXPECT_TRUE(Play("level", "x", Backspace));
  EXPECT_EQ(console::TextAt(4, 23, 6), "LEVE- ");
  for (int fg : ForegroundsAt(4, 23, 4)) EXPECT_EQ(fg, colour::White);
  EXPECT_EQ(console::CellAt(4, 27).fg, colour::LightGrey);
  EXPECT_EQ(console::CursorCol(), 27);
}

TEST_F(PlayTest, BackspaceRestoresAGreyDash) {
  EXPECT_TRUE(Play("LEVEL", Backspace));
  EXPECT_EQ(console::TextAt(4, 23, 5), "LEVE-");
  EXPECT_EQ(console::CellAt(4, 27).fg, colour::LightGrey);
  EXPECT_EQ(console::CursorCol(), 27);
  EXPECT_TRUE(console::CursorVisible());
}

TEST_F(PlayTest, IgnoredKeysInTheGuessBoxChangeNothing) {
  // Backspace comes while the field is empty and Enter while it holds four letters; both are
  // ignored without a bell.
  EXPECT_TRUE(Play(Backspace, "HELL", Enter, "4", Down, console::Extended(console::kDel)));
  EXPECT_EQ(console::TextAt(4, 23, 5), "HELL-");
  EXPECT_EQ(gueslist::GuessCount(), 0);
  EXPECT_EQ(console::BellCount(), 0);
  EXPECT_EQ(Message(), kPrompt);
}

// Tab goes from the guess to the known letters, the possible letters, the notes and back to the
// guess. Enter in either letter box and Esc in the notes go straight back to the guess. Each step
// is a new game that starts with HEL typed.
TEST_F(PlayTest, TabMovesTheFocusRoundTheBoxesOneRedFrameAtATime) {
  struct Step {
    std::vector<std::string> keys;  // after "HEL"
    int focus;
    const char* help;
  } steps[] = {
      {{Tab}, boxes::KnownLettersBox, "Enter letter, Backspace to erase, <TAB> for next box, <Return> to end"},
      {{Tab, Tab}, boxes::PossibleLettersBox, "Enter letter to change, <TAB> for notes, <Return> to end"},
      {{Tab, Tab, Tab}, boxes::NotesBox, "Move with arrows, erase with backspace, <TAB> or <ESC> to leave"},
      {{Tab, Tab, Tab, Tab}, boxes::YourGuessBox, kPrompt},
      {{Tab, Tab, Tab, Esc}, boxes::YourGuessBox, kPrompt},
      {{Tab, Tab, Enter}, boxes::YourGuessBox, kPrompt},
      {{Tab, Enter}, boxes::YourGuessBox, kPrompt},
  };
  for (const Step& step : steps) {
    std::vector<std::string> keys = Keys({"HEL"});
    keys.insert(keys.end(), step.keys.begin(), step.keys.end());
    console::QueueKeys(keys);
    EXPECT_TRUE(RunsOutOfKeys([] { play::PlayGame(); }));
    EXPECT_EQ(RedFrames(), std::vector<int>{step.focus}) << step.keys.size();
    EXPECT_EQ(Message(), step.help) << step.keys.size();
    EXPECT_EQ(console::TextAt(4, 23, 5), "HEL--");
    // Back in the guess box, the cursor stands behind the three kept letters, 23 + 3 = 26, and no
    // help line is left on the message stack.
    if (step.focus == boxes::YourGuessBox) {
      EXPECT_EQ(console::CursorRow(), 4);
      EXPECT_EQ(console::CursorCol(), 26);
      EXPECT_EQ(msgbox::MessageDepth(), 1);
    }
  }
}

TEST_F(PlayTest, TypedLettersSurviveTheRoundTripAndTypingGoesOn) {
  // The letters typed between the Tabs go to the box that has the focus, so the guess field still
  // holds HEL when LO completes it.
  EXPECT_TRUE(Play("HEL", Tab, "h", Tab, "q", Tab, "note", Tab, "LO", Enter));
  EXPECT_EQ(Message(), "You guessed the word!");
  EXPECT_EQ(GuessRow(1), "HELLO 100");
  EXPECT_EQ(console::CellAt(2, 6).fg, colour::Yellow);  // H is known
  EXPECT_TEXT_AT(18, 20, "note");
}

TEST_F(PlayTest, ANewGameStartsWithEmptyLetterBoxesAndNotes) {
  // The first game leaves known letters, crossed-off letters and a note, then
  // is won; the second game is entered as far as the Notes box.
  EXPECT_TRUE(
      Play(Tab, "hel", Tab, "xyz", Tab, Down, Down, "old note", Esc, "HELLO", Enter, Pause, "k", "y", Tab, Tab, Tab));
  EXPECT_EQ(GuessRow(1), "----- 100");
  // Known letters show in yellow, so one yellow cell on the screen would betray a letter left over
  // from the first game.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) EXPECT_NE(console::CellAt(row, col).fg, colour::Yellow) << row << "," << col;
  EXPECT_EQ(console::TextAt(4, 47, 5), "-----");
  EXPECT_EQ(console::TextAt(20, 20, 8), "        ");
  EXPECT_EQ(console::CursorRow(), 18);
  EXPECT_EQ(console::CursorCol(), 20);
  EXPECT_EQ(posslist::GetCrossedOff(), std::string(26, ' '));
  EXPECT_EQ(RedFrames(), std::vector<int>{boxes::NotesBox});
}

TEST_F(PlayTest, SameWordGuessedTwiceIsRecordedTwice) {
  // The second LEVEL needs no answer, since the first Y made it a known word; that is why the bell
  // rings once. The points add up to 3 + 3 = 6.
  EXPECT_TRUE(Play("LEVEL", Enter, "Y", "LEVEL", Enter));
  EXPECT_EQ(GuessRow(1), "LEVEL   3");
  EXPECT_EQ(GuessRow(2), "LEVEL   3");
  EXPECT_EQ(console::TextAt(4, 68, 3), "  6");
  EXPECT_EQ(console::BellCount(), 1);
}

TEST_F(PlayTest, GuessWithNoCommonLetterShowsInLightBlue) {
  LoadList({"HELLO", "QUIRK"});
  // HELLO and QUIRK share no letter, so guessing the one that is not the secret gives a count of
  // 0. FixSecret sets the seed again after looking, so the game picks the same word.
  const std::string other = FixSecret(1) == "HELLO" ? "QUIRK" : "HELLO";
  EXPECT_TRUE(Play(other, Enter));
  EXPECT_EQ(GuessRow(1), other + "   0");
  for (int fg : ForegroundsAt(2, 6, 5)) EXPECT_EQ(fg, colour::LightBlue);
  // The word turns light blue but its count, in column 14, stays white.
  EXPECT_EQ(console::CellAt(2, 14).fg, colour::White);
  EXPECT_EQ(console::TextAt(4, 68, 3), "  0");
  // A count of 0 rules out each letter of the guess, so the game crosses them off without the
  // player's help.
  for (char c : other) EXPECT_EQ(posslist::GetCrossedOff()[c - 'A'], c);
}

TEST_F(PlayTest, PlayAgainQuestionTakesYAndNInEitherCase) {
  // The x after Pause ends the wait on the closing message. The keys behind it reach the question,
  // which ignores them and echoes nothing at column 56.
  EXPECT_TRUE(Play("HELLO", Enter, Pause, "x", "1", Enter, Esc, "q", Up));
  EXPECT_TEXT_AT(12, 22, "Do you want to play another game? ");
  EXPECT_EQ(console::TextAt(12, 56, 4), "    ");
  EXPECT_EQ(console::CursorCol(), 56);
  EXPECT_TRUE(console::CursorVisible());
  EXPECT_EQ(FrameColour(boxes::PlayAgainBox), colour::White);
  EXPECT_TRUE(Play("HELLO", Enter, Pause, "x", "y"));
  EXPECT_EQ(Message(), kPrompt);  // a new game
  // An n ends the series, so Play returns false, and the script has been used up.
  EXPECT_FALSE(Play("HELLO", Enter, Pause, "x", "n"));
  EXPECT_FALSE(console::KeysLeft());
}

TEST_F(PlayTest, KeysTypedBeforeTheClosingMessageDoNotEndTheWait) {
  // "x" is waiting when the win is shown, so it is dropped; the game waits on.
  EXPECT_TRUE(Play("HELLO", Enter, "x"));
  EXPECT_EQ(Message(), "You guessed the word!");
}

TEST_F(PlayTest, NothingOfOneGameCarriesIntoTheNext) {
  // The first game leaves a score, tried letters, a half-typed guess and a saved message line
  // behind, so the checks below have something to find if a reset is left out.
  EXPECT_TRUE(Play("LEVEL", Enter, "Y", "HEL", Esc, "Y", Pause, "k", "y"));
  EXPECT_EQ(GuessRow(1), "----- 100");
  for (int fg : ForegroundsAt(2, 6, 9)) EXPECT_EQ(fg, colour::LightGrey);
  EXPECT_EQ(console::TextAt(4, 68, 3), "  0");
  EXPECT_EQ(console::TextAt(4, 23, 5), "-----");
  EXPECT_EQ(gueslist::GuessCount(), 0);
  EXPECT_EQ(score::Score(), 0);
  EXPECT_EQ(usedlist::GetTriedLetters(), std::string(26, ' '));
  EXPECT_EQ(posslist::GetCrossedOff(), std::string(26, ' '));
  EXPECT_EQ(msgbox::MessageDepth(), 1);  // the give-up question's saved line is gone
  EXPECT_EQ(Message(), kPrompt);
  EXPECT_TRUE(words::IsKnownWord("LEVEL"));  // the word list does carry over
}

TEST_F(PlayTest, SeriesSavesTheListOnlyWhenAWordWasAdded) {
  const auto before = ReadFile("ZWORDS.ZOR");
  // The series has to end with N for a save to be possible at all; a script that runs dry stops
  // before that.
  EXPECT_FALSE(Play("HELLO", Enter, Pause, "k", "N"));
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), before);
  EXPECT_TEXT_AT(12, 22, "Do you want to play another game? ");  // no save drew over the question
  EXPECT_FALSE(Play("LEVEL", Enter, "Y", "HELLO", Enter, Pause, "k", "N"));
  // The file now holds both words, and the changed mark is cleared after the save.
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), words::EncodeList(WordsOf({"HELLO", "LEVEL"})));
  EXPECT_EQ(console::TextAt(1, 1, 33), "Sorting and saving new word list ");
  EXPECT_FALSE(words::ListChanged());
}

TEST(KeyWaits, GetYesNoTakesOnlyYAndN) {
  console::Reset();
  // Digit, Enter and Esc are skipped, and the lower-case y comes back as a capital, so callers
  // need to compare with Y and N alone.
  Queue("1", Enter, Esc, "y");
  EXPECT_EQ(console::GetYesNo(), 'Y');
  Queue("n");
  EXPECT_EQ(console::GetYesNo(), 'N');
  console::QueueKeys({console::Extended('Y')});  // a scan code equal to "Y" counts as Y
  EXPECT_EQ(console::GetYesNo(), 'Y');
  // An arrow key is no answer either: the function asks for another key and the empty script
  // throws.
  Queue(Up);
  EXPECT_THROW(console::GetYesNo(), console::OutOfKeys);
}

TEST(KeyWaits, WaitForKeyDropsWaitingKeysThenTakesOneNewKey) {
  console::Reset();
  // The a and b are dropped as typed ahead. Up, the first key after Pause, ends the wait and is
  // taken whole although it is an extended key, so c is the next one to be read.
  Queue("a", "b", Pause, Up, "c");
  console::WaitForKey();
  EXPECT_EQ(console::PollKey(), "c");
}
