#include <gtest/gtest.h>

#include "boxes/boxes.h"
#include "console/console.h"
#include "gueslist/gueslist.h"
#include "score/score.h"

TEST(CommonLetters, CountsEachLetterAsOftenAsItOccursInBoth) {
  struct Case {
    const char* guess;
    const char* secret;
    int count;
  } cases[] = {{"LEVEL", "HELLO", 3}, {"HELLO", "LEVEL", 3}, {"EERIE", "THERE", 3}, {"THERE", "EERIE", 3},
               {"MELON", "LEMON", 5}, {"QUICK", "HELLO", 0}, {"HELLO", "HELLO", 5}, {"AAAAA", "ABACK", 2},
               {"ABACK", "AAAAA", 2}, {"SPOON", "ONION", 3}};
  for (const Case& c : cases) EXPECT_EQ(gueslist::CommonLetters(c.guess, c.secret), c.count) << c.guess << "/" << c.secret;
}

TEST(PointsTable, FallsByFiveToFortyThenHolds) {
  console::Reset();
  boxes::LoadBoxTable();
  score::InitScore();
  const int expected[20] = {100, 95, 90, 85, 80, 75, 70, 65, 60, 55, 50, 45, 40, 40, 40, 40, 35, 35, 35, 35};
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(score::PointsFor(n), expected[n - 1]) << n;
}

TEST(ScoreBox, ShowsTheScoreRightAligned) {
  console::Reset();
  boxes::LoadBoxTable();
  console::SetColour(15, 1, 1);
  console::ClearScreen();
  score::InitScore();
  EXPECT_EQ(console::TextAt(2, 67, 5), "Score");
  EXPECT_EQ(console::TextAt(4, 68, 3), "  0");
  score::AddToScore(98);
  EXPECT_EQ(console::TextAt(4, 68, 3), " 98");
  score::AddToScore(32);
  EXPECT_EQ(console::TextAt(4, 68, 3), "130");
  EXPECT_EQ(console::CellAt(4, 70).fg, 15);
  EXPECT_EQ(console::CellAt(1, 65).ch, 201);
  EXPECT_EQ(console::TextAt(1, 66, 7), std::string(7, static_cast<char>(205)));
}
