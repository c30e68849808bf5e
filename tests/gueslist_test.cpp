// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "boxes/boxes.h"
#include "console/console.h"
#include "console/glyphs.h"
#include "gueslist/gueslist.h"
#include "play_screen.h"
#include "rules/rules.h"
#include "score/score.h"
#include "screen.h"

// A letter counts the smaller of its numbers in the two words, wherever it stands. LEVEL and HELLO
// share two L and one E, so 3; MELON and LEMON share all five letters, so 5 though the words
// differ. Three of the pairs also come in reverse, since swapping guess and secret must not change
// the count.
TEST(CommonLetters, CountsEachLetterAsOftenAsItOccursInBoth) {
  struct Case {
    const char* guess;
    const char* secret;
    int count;
  } cases[] = {{"LEVEL", "HELLO", 3}, {"HELLO", "LEVEL", 3}, {"EERIE", "THERE", 3}, {"THERE", "EERIE", 3},
               {"MELON", "LEMON", 5}, {"QUICK", "HELLO", 0}, {"HELLO", "HELLO", 5}, {"AAAAA", "ABACK", 2},
               {"ABACK", "AAAAA", 2}, {"SPOON", "ONION", 3}};
  for (const Case& c : cases) EXPECT_EQ(rules::CommonLetters(c.guess, c.secret), c.count) << c.guess << "/" << c.secret;
}

TEST(PointsTable, FallsByFiveToFortyThenHolds) {
  console::Reset();
  boxes::LoadBoxTable();
  score::InitScore();
  // Guesses are numbered from 1 and the table from 0, so the third guess is checked against
  // kPointsOffered[2].
  for (int n = 1; n <= rules::kMaxGuesses; ++n) EXPECT_EQ(rules::PointsForFind(n), kPointsOffered[n - 1]) << n;
}

TEST(ScoreBox, ShowsTheScoreRightAligned) {
  StartBlankScreen();
  score::InitScore();
  EXPECT_EQ(console::TextAt(2, 67, 5), "Score");
  EXPECT_EQ(console::TextAt(4, 68, 3), "  0");
  // The score is added up and padded to three columns: 98 leaves column 68 blank, and 98 + 32 =
  // 130 fills it, with the last digit still in column 70.
  score::AddToScore(98);
  EXPECT_EQ(console::TextAt(4, 68, 3), " 98");
  score::AddToScore(32);
  EXPECT_EQ(console::TextAt(4, 68, 3), "130");
  EXPECT_EQ(console::CellAt(4, 70).fg, colour::White);
  EXPECT_EQ(console::CellAt(1, 65).ch, static_cast<unsigned char>(glyph::FrameTopLeft));
  EXPECT_EQ(console::TextAt(1, 66, 7), std::string(7, static_cast<char>(205)));
}

using RecordGuess = PlayScreen;

TEST_F(RecordGuess, OnlyAGuessWithNoCommonLetterIsCrossedOff) {
  struct Case {
    const char* guess;
    int count;
    bool crossed;
  } cases[] = {{"QUICK", 0, true}, {"QUERY", 1, false}, {"LEVEL", 3, false}, {"MELON", 3, false}};
  for (const Case& c : cases) {
    // The letters start afresh for each case, or the Q and U that QUICK crosses off would still be
    // crossed off when QUERY expects them open. The guess list is not cleared, so the cases fill
    // rows 2 to 5.
    posslist::InitPossibleLetters();
    gueslist::RecordGuess(c.guess);
    EXPECT_EQ(console::TextAt(1 + gueslist::GuessCount(), 6, 9),
              std::string(c.guess) + "   " + std::to_string(c.count));
    for (char letter : std::string(c.guess)) {
      // The crossed-off table has one place for each letter from A, and a crossed-off letter
      // stands there as itself.
      EXPECT_EQ(posslist::GetCrossedOff()[letter - 'A'] == letter, c.crossed) << c.guess << " " << letter;
      EXPECT_EQ(PossibleColour(letter), c.crossed ? colour::LightBlue : colour::White) << c.guess << " " << letter;
    }
  }
}

TEST_F(RecordGuess, ATwentyFirstGuessFailsNamingIt) {
  for (int n = 1; n <= 20; ++n) gueslist::RecordGuess("LEVEL");
  try {
    gueslist::RecordGuess("QUICK");
    FAIL() << "a 21st guess was recorded";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "RecordGuess: guess 21 (QUICK) recorded, but a game has only 20 rows");
  }
  EXPECT_EQ(gueslist::GuessCount(), 20);
  // Guess n stands on row n + 1, so row 21 is the twentieth guess; it must still show LEVEL,
  // untouched by the refused one.
  EXPECT_EQ(console::TextAt(21, 6, 9), "LEVEL   3");
}

// The guess list keeps the game's clues, which the hint and the history read:
// each guess with its count, the word found counting five while its row keeps
// the points on offer; a new game starts with none.
TEST_F(RecordGuess, KeepsTheCluesTheHintAndTheHistoryRead) {
  const std::string secret = words::GetSecretWord();
  const std::string guesses[] = {"QUICK", "LEVEL", secret};
  for (const std::string& g : guesses) gueslist::RecordGuess(g);
  ASSERT_EQ(gueslist::Clues().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(gueslist::Clues()[i].guess, guesses[i]);
    EXPECT_EQ(gueslist::Clues()[i].count, rules::CommonLetters(guesses[i], secret)) << guesses[i];
  }
  EXPECT_EQ(gueslist::Clues()[2].count, rules::kWordLength);
  EXPECT_EQ(console::TextAt(4, 6, 9), secret + "  " + std::to_string(kPointsOffered[2]));
  // The find adds its points and not its count of five, so only the first two clues add their
  // counts to the score.
  EXPECT_EQ(score::Score(), gueslist::Clues()[0].count + gueslist::Clues()[1].count + kPointsOffered[2]);
  gueslist::InitGuessList();
  EXPECT_TRUE(gueslist::Clues().empty());
  EXPECT_EQ(gueslist::GuessCount(), 0);
}
