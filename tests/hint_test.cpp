// SPDX-License-Identifier: MIT
// The hint of the Your Guess box: what `?` and `?` again show, that the next
// key brings the line back, that the count is the one `zorps-words
// candidates` gives for the same clues, and that the game is marked hinted.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "helper/helper.h"
#include "history/history.h"
#include "play_screen.h"
#include "rules/rules.h"
#include "tool_run.h"

using namespace testing_keys;

namespace {

const char* const kPrompt = "Enter a 5-letter word. <TAB> to change box. <ESC> to end";

// The first `count` words of the bundled list, sorted.
std::vector<std::string> SomeBundledWords(std::size_t count) {
  std::ifstream in(ZORPS_SOURCE_DIR "/data/words.txt");
  std::vector<std::string> list;
  for (std::string line; std::getline(in, line) && list.size() < count;) {
    for (char& c : line) c = rules::UpperCase(c);
    if (words::IsWordText(line)) list.push_back(line);
  }
  std::sort(list.begin(), list.end());
  return list;
}

class HintTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    list = SomeBundledWords(600);
    LoadList(list);
    secret = FixSecret(7);
    // Two guesses of the list that are not the secret word.
    for (const std::string& w : list)
      if (w != secret && guesses.size() < 2) guesses.push_back(w);
  }
  std::vector<std::string> list, guesses;
  std::string secret;
};

}  // namespace

TEST_F(HintTest, TheCountIsTheCandidatesCountAndTheGuessTheHelpers) {
  ASSERT_EQ(guesses.size(), 2u);
  EXPECT_TRUE(Play(guesses[0], Enter, guesses[1], Enter, "?"));
  const std::string count = Message();
  std::vector<std::string> clueArgs = {"candidates"};
  std::vector<helper::Clue> clues;
  for (const std::string& g : guesses) {
    const int shared = rules::CommonLetters(g, secret);
    clueArgs.push_back(g + "=" + std::to_string(shared));
    clues.push_back({g, shared});
  }
  const ToolRun tool = Tool(clueArgs);
  ASSERT_EQ(tool.status, 0) << tool.err;
  const auto listed = std::count(tool.out.begin(), tool.out.end(), '\n');
  EXPECT_EQ(count, std::to_string(listed) + " words of the list fit every clue so far. <?> again for the best guess")
      << count;
  EXPECT_TRUE(guess::HintUsed());

  FixSecret(7);
  EXPECT_TRUE(Play(guesses[0], Enter, guesses[1], Enter, "?", "?"));
  helper::Options quick;
  quick.playOut = false;
  const helper::Advice best = helper::Advise(list, clues, quick);
  ASSERT_FALSE(best.guess.empty());
  EXPECT_EQ(Message().rfind("The helper's best guess: " + best.guess + " (", 0), 0u) << Message();
}

TEST_F(HintTest, TheNextKeyBringsTheLineBackAndStillCounts) {
  // A letter: the prompt is back and the letter typed.
  EXPECT_TRUE(Play("?", "a"));
  EXPECT_EQ(Message(), kPrompt);
  EXPECT_EQ(console::TextAt(4, 23, 5), "A----");
  // `?` a third time only brings the line back.
  EXPECT_TRUE(Play("?", "?", "?"));
  EXPECT_EQ(Message(), kPrompt);
  EXPECT_EQ(msgbox::MessageDepth(), 1);
  // Esc: the question, and after N the prompt, with nothing left on the stack.
  EXPECT_TRUE(Play("?", Esc));
  EXPECT_EQ(Message(), "Do you really want to stop?");
  EXPECT_TRUE(Play("?", Esc, "n"));
  EXPECT_EQ(Message(), kPrompt);
  EXPECT_EQ(msgbox::MessageDepth(), 1);
  // No clue yet: every word fits.
  EXPECT_TRUE(Play("?"));
  EXPECT_EQ(Message(), "600 words of the list fit every clue so far. <?> again for the best guess");
}

TEST_F(HintTest, AGameWithAHintIsMarkedSoInTheHistory) {
  EXPECT_FALSE(Play(guesses[0], Enter, secret, Enter, Pause, "k", "N"));
  FixSecret(7);
  EXPECT_FALSE(Play("?", "?", secret, Enter, Pause, "k", "N"));
  const history::GamesRead read = history::ReadHistory(history::kFileName);
  ASSERT_EQ(read.games.size(), 2u);
  EXPECT_FALSE(read.games[0].hinted);
  EXPECT_TRUE(read.games[1].hinted);
  const history::Stats s = history::Compute(read, 0);
  EXPECT_EQ(s.won, 2);
  EXPECT_EQ(s.wonWithHint, 1);
}
