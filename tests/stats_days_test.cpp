// SPDX-License-Identifier: MIT
// The day's games in the statistics: the first game of each day counts,
// whatever order the history holds the days in (histories merged by hand,
// a clock set back).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/history.h"

namespace {

// Checks how history::Compute counts the daily games when the days stand in the history in any
// order. The helper makes a Daily game from a day and an outcome, and each row of the table lists
// such games with the four numbers expected of them. The games go in just as listed, so putting
// days in order and dropping a day's repeats is left to Compute.
history::Game DaysGame(const std::string& day, history::Outcome outcome) {
  history::Game g;
  g.time = day + "T10:00:00Z";
  g.secret = "PLANT";
  g.outcome = outcome;
  if (outcome == history::Outcome::Won) g.clues = {{"PLANT", 5}};
  g.points = outcome == history::Outcome::Won ? 100 : 0;
  g.mode = history::Mode::Daily;
  return g;
}

}  // namespace

TEST(StatsDays, TheFirstGameOfEachDayCountsInAnyOrder) {
  using history::Outcome;
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Outcome>> games;
    // The numbers closing each row fill these in this order, so swapping two fields still compiles
    // and checks the wrong figures.
    int played, won, streak, longest;
  };
  // In the row with a lost first game, 2026-12-02 counts as played but not won, and its later win
  // is ignored: three played, two won, and the wins of the 1st and 3rd stay runs of one.
  const Case cases[] = {
      {"days in order",
       {{"2026-12-01", Outcome::Won}, {"2026-12-02", Outcome::Won}, {"2026-12-03", Outcome::Won}},
       3,
       3,
       3,
       3},
      {"days out of order make one run",
       {{"2026-12-03", Outcome::Won}, {"2026-12-01", Outcome::Won}, {"2026-12-02", Outcome::Won}},
       3,
       3,
       3,
       3},
      {"a day's second game later in the history does not count",
       {{"2026-12-02", Outcome::Won}, {"2026-12-03", Outcome::Won}, {"2026-12-02", Outcome::GaveUp}},
       2,
       2,
       2,
       2},
      {"the first of a day lost, a later win that day counts nothing",
       {{"2026-12-01", Outcome::Won},
        {"2026-12-02", Outcome::GaveUp},
        {"2026-12-03", Outcome::Won},
        {"2026-12-02", Outcome::Won}},
       3,
       2,
       1,
       1},
      {"years apart", {{"9999-12-31", Outcome::Won}, {"0001-01-01", Outcome::Won}}, 2, 2, 1, 1},
      {"the first and the last days a line can name count",
       {{"0000-01-01", Outcome::Won},
        {"0000-01-02", Outcome::Won},
        {"9999-12-30", Outcome::Won},
        {"9999-12-31", Outcome::Won}},
       4,
       4,
       2,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    history::GamesRead read;
    for (const auto& [day, outcome] : c.games) read.games.push_back(DaysGame(day, outcome));
    // The day given is the one after 2026-12-03, so a run that ended the day before is still
    // expected as the current streak.
    const history::Stats s = history::Compute(read, history::DayNumber("2026-12-04"));
    EXPECT_EQ(s.dailyPlayed, c.played);
    EXPECT_EQ(s.dailyWon, c.won);
    EXPECT_EQ(s.dailyStreak, c.streak);
    EXPECT_EQ(s.longestDailyStreak, c.longest);
  }
}
