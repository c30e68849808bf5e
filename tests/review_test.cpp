// SPDX-License-Identifier: MIT
// zorps-words review and stats: a crafted game walked through against a
// five-word list whose counts are worked out by hand, and the statistics
// command on the history beside the list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "history/history.h"
#include "review.h"
#include "tool_run.h"
#include "words/words.h"
#include "words_fixture.h"
#include "wordtool.h"
#include "workdir.h"

namespace {

// Common letters, by hand:      CHANT CRANE MOIST PLANT SLANT
//   against SLANT:                3     2     2     4     5
//   CRANE against the others:     3     -     0     2     2
//   PLANT against the others:     3     2     1     -     4
const std::vector<std::string> kList = {"CHANT", "CRANE", "MOIST", "PLANT", "SLANT"};
const std::vector<helper::Clue> kGame = {{"CRANE", 2}, {"CHANT", 3}, {"PLANT", 4}, {"SLANT", 5}};

}  // namespace

TEST(Review, CraftedGameMatchesTheCountsWorkedOutByHand) {
  const review::Walk walk = review::Replay(kList, "SLANT", kGame);
  ASSERT_EQ(walk.steps.size(), 4u);
  EXPECT_TRUE(walk.secretListed);
  // Before each guess, and after its count: CRANE=2 leaves PLANT and SLANT,
  // CHANT=3 keeps both, PLANT=4 leaves SLANT.
  const int before[] = {5, 2, 2, 1};
  const int after[] = {2, 2, 1, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(walk.steps[i].before, before[i]) << i;
    EXPECT_EQ(walk.steps[i].after, after[i]) << i;
  }
  // PLANT tells every other word apart (counts 3, 2, 1, 4): the best first
  // guess, and with SLANT as the secret it leaves SLANT alone.
  EXPECT_EQ(walk.steps[0].best, "PLANT");
  EXPECT_EQ(walk.steps[0].bestWorst, 1);
  EXPECT_EQ(walk.steps[0].bestLeaves, 1);
  EXPECT_EQ(walk.steps[3].best, "SLANT");
  EXPECT_EQ(walk.helperGuesses, (std::vector<std::string>{"PLANT", "SLANT"}));
  const std::string text = review::Format(walk, "SLANT", 5);
  EXPECT_NE(text.find("  1  CRANE      2       5      2  PLANT          1 (1)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  4  SLANT      5       1      1  SLANT          finds it\n"), std::string::npos) << text;
  EXPECT_NE(text.find("You used 4 guesses; the helper, playing its best guess each time, needs 2 guesses for SLANT: "
                      "PLANT SLANT.\n"),
            std::string::npos)
      << text;
}

TEST(Review, ASecretNoLongerListedIsSaid) {
  const review::Walk walk = review::Replay({"CHANT", "CRANE"}, "SLANT", {{"CRANE", 2}});
  EXPECT_FALSE(walk.secretListed);
  EXPECT_EQ(walk.steps[0].after, 0);
  EXPECT_TRUE(walk.helperGuesses.empty());
  const std::string text = review::Format(walk, "SLANT", 2);
  EXPECT_NE(text.find("SLANT is no longer in the word list"), std::string::npos) << text;
  EXPECT_NE(text.find("the helper cannot find SLANT in this list"), std::string::npos) << text;
  // A list of one word says "1 word", listed or not.
  EXPECT_EQ(review::Format(walk, "SLANT", 1).rfind("SLANT is no longer in the word list (1 word): ", 0), 0u);
  const review::Walk alone = review::Replay({"SLANT"}, "SLANT", {{"SLANT", 5}});
  EXPECT_EQ(review::Format(alone, "SLANT", 1).rfind("The word list holds 1 word, SLANT among them.\n", 0), 0u);
}

class ReviewToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf(kList)));
    history::Game won;
    won.time = "2026-12-20T08:00:00Z";
    won.secret = "SLANT";
    won.outcome = history::Outcome::Won;
    won.points = 94;  // 2 + 3 + 4 and the 85 on offer for the 4th guess
    for (const auto& c : kGame) won.clues.push_back({c.guess, c.count});
    history::Game gaveUp;
    gaveUp.time = "2026-12-21T09:30:00Z";
    gaveUp.secret = "MOIST";
    gaveUp.clues = {{"CRANE", 0}};
    ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", won), 0);
    ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", gaveUp), 0);
  }
  TempWorkDir dir;
};

TEST_F(ReviewToolTest, ReviewsTheLastTheNthOrTheCluesGiven) {
  ToolRun last = Tool({"review", "--last"});
  EXPECT_EQ(last.status, 0) << last.err;
  EXPECT_NE(
      last.out.find(
          "Game 1 of 2 (counting back from the last), 2026-12-21 09:30 UTC: MOIST, given up after 1 guess, 0 points."),
      std::string::npos)
      << last.out;
  // A game not won reads as one not won.
  EXPECT_NE(last.out.find("\nYou did not find MOIST in 1 guess; "), std::string::npos) << last.out;
  EXPECT_EQ(last.out.find("You used"), std::string::npos) << last.out;
  const ToolRun unfinished = Tool({"review", "--secret", "SLANT", "CRANE=2", "CHANT=3"});
  EXPECT_NE(unfinished.out.find("\nYou did not find SLANT in 2 guesses; "), std::string::npos) << unfinished.out;
  const ToolRun second = Tool({"review", "--game", "2"});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_NE(
      second.out.find(
          "Game 2 of 2 (counting back from the last), 2026-12-20 08:00 UTC: SLANT, won with the 4th guess, 94 points."),
      std::string::npos)
      << second.out;
  const ToolRun given = Tool({"review", "--secret", "slant", "crane=2", "CHANT=3", "PLANT=4", "SLANT=5"});
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(given.out, second.out.substr(second.out.find('\n') + 1));
  // Wrong operands, a count that disagrees with the secret, a game not there.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"review", "--game", "0"},
                                             {"review", "CRANE=2"},
                                             {"review", "--secret", "SLAN"},
                                             {"review", "--secret", "SLANT", "CRANE=3"},
                                             // The game ended when SLANT was found: no guess follows it.
                                             {"review", "--secret", "SLANT", "SLANT=5", "CRANE=2"},
                                             {"review", "--last", "--secret", "SLANT"},
                                             // A game of the history and clues given: which one is meant is not clear.
                                             {"review", "--last", "--secret", "SLANT", "CRANE=2"},
                                             {"review", "--secret", "SLANT", "CRANE=2", "--game", "1"}}) {
    EXPECT_EQ(Tool(args).status, 2) << args.back();
  }
  const ToolRun missing = Tool({"review", "--game", "3"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("holds 2 games"), std::string::npos) << missing.err;
}

// --last and --game 1 name the same game, by the same number; a game given up
// before its first guess says so in one line after the game's.
TEST_F(ReviewToolTest, TheLastGameIsGameOneAndOneWithoutAGuessSaysSo) {
  EXPECT_EQ(Tool({"review", "--last"}).out, Tool({"review", "--game", "1"}).out);
  history::Game none;
  none.time = "2026-12-22T10:00:00Z";
  none.secret = "CHANT";
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", none), 0);
  const ToolRun last = Tool({"review", "--last"});
  EXPECT_EQ(last.status, 0) << last.err;
  EXPECT_EQ(last.out,
            "Game 1 of 3 (counting back from the last), 2026-12-22 10:00 UTC: CHANT, given up after 0 guesses, 0 "
            "points.\nNo guess was made in this game: there is nothing to review.\n");
}

TEST_F(ReviewToolTest, StatsOfTheHistoryBesideTheListOrNamed) {
  const ToolRun text = Tool({"stats"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Games played    2\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Won             1 (50%)\n"), std::string::npos) << text.out;
  // --file names the list, whose history is beside it; it is never read as a history.
  EXPECT_EQ(Tool({"--file", "ZWORDS.ZOR", "stats"}).out, text.out);
  const ToolRun json = Tool({"--history", "ZHISTORY.TSV", "stats", "--json"});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\"played\":2,\"won\":1,\"lost\":0,\"given_up\":1"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"won_in\":[0,0,0,1,0"), std::string::npos) << json.out;
  const ToolRun none = Tool({"stats", "--history=OTHER.TSV"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "No games recorded yet in OTHER.TSV.\n");
  ASSERT_EQ(mkdir("folder", 0700), 0);
  const ToolRun folder = Tool({"--history", "folder", "stats"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find("cannot read the history folder: not a regular file"), std::string::npos) << folder.err;
}

// The rotated file in a bad state is the one named, not the history beside it
// that reads well.
TEST_F(ReviewToolTest, AnUnreadableRotatedFileIsTheOneNamed) {
  ASSERT_EQ(mkdir(history::kRotatedName, 0700), 0);
  const ToolRun stats = Tool({"stats"});
  EXPECT_EQ(stats.status, 1);
  EXPECT_NE(stats.err.find("cannot read the history ZHISTORY.1.TSV: not a regular file"), std::string::npos)
      << stats.err;
  const ToolRun review = Tool({"review", "--last"});
  EXPECT_EQ(review.status, 1);
  EXPECT_NE(review.err.find("cannot read the history ZHISTORY.1.TSV: not a regular file"), std::string::npos)
      << review.err;
}
