// SPDX-License-Identifier: MIT
// The helper's answers depend on the set of candidates alone: the same with
// what it kept from earlier work as without, whatever the order it was asked
// in, however the set was reached, and on any number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "helper/helper.h"
#include "rules/rules.h"
#include "words_fixture.h"

namespace {

void ExpectSame(const helper::Advice& a, const helper::Advice& b, const std::string& what) {
  EXPECT_EQ(a.guess, b.guess) << what;
  EXPECT_EQ(a.candidate, b.candidate) << what;
  EXPECT_EQ(a.worst, b.worst) << what;
  EXPECT_EQ(a.wordsLeft, b.wordsLeft) << what;
  EXPECT_EQ(a.guessesLeft, b.guessesLeft) << what;
}

void ExpectSame(const helper::Played& a, const helper::Played& b, const std::string& what) {
  EXPECT_EQ(a.byGuesses, b.byGuesses) << what;
  EXPECT_EQ(a.unfinished, b.unfinished) << what;
  EXPECT_EQ(a.mean, b.mean) << what;
  EXPECT_EQ(a.most, b.most) << what;
}

// Positions of play on `list`: the start, and the clues of a game with each
// of a few secrets after one and after two guesses of the advice.
std::vector<std::vector<helper::Clue>> Positions(const std::vector<std::string>& list) {
  std::vector<std::vector<helper::Clue>> positions = {{}};
  const helper::Lexicon lex = helper::MakeLexicon(list);
  for (std::size_t s = 0; s < list.size(); s += list.size() / 5) {
    std::vector<helper::Clue> clues;
    for (int n = 0; n < 2; ++n) {
      const helper::Advice a = helper::Advise(lex, clues, {helper::Rule::kExpected, 1, false});
      if (a.guess.empty() || a.guess == list[s]) break;
      clues.push_back({a.guess, rules::CommonLetters(a.guess, list[s])});
      positions.push_back(clues);
    }
  }
  return positions;
}

}  // namespace

TEST(HelperCache, AnAnswerIsTheSameAfterAnyEarlierWork) {
  const std::vector<std::string> list = BundledWords(500);
  const std::vector<std::vector<helper::Clue>> positions = Positions(list);
  // One lexicon asked at every position in turn, then again backwards, and
  // after a whole simulation; each answer against a fresh lexicon's.
  const helper::Lexicon kept = helper::MakeLexicon(list);
  for (const bool simulated : {false, true}) {
    if (simulated) helper::Simulate(kept, list, rules::kMaxGuesses);
    for (std::size_t k = positions.size(); k-- > 0;) {
      const std::size_t p = simulated ? k : positions.size() - 1 - k;
      for (const helper::Rule rule : {helper::Rule::kExpected, helper::Rule::kWorstCase}) {
        const std::string what = "position " + std::to_string(p) + (simulated ? " after a simulation" : "");
        ExpectSame(helper::Advise(kept, positions[p], {rule, 2}),
                   helper::Advise(helper::MakeLexicon(list), positions[p], {rule, 2}), what);
      }
    }
  }
}

TEST(HelperCache, TheSameCandidatesReachedByOtherCluesGetTheSameAdvice) {
  const std::vector<std::string> list = BundledWords(500);
  const helper::Lexicon lex = helper::MakeLexicon(list);
  int tried = 0;
  for (const std::vector<helper::Clue>& clues : Positions(list)) {
    const std::vector<int> cand = helper::Candidates(lex, clues);
    if (cand.size() < 3) continue;
    // A word of the list that shows every candidate the same count: a clue
    // of it changes no candidate, and it must never be the advice.
    for (std::size_t g = 0; g < list.size(); ++g) {
      const helper::LetterMask m = helper::MaskOf(list[g]);
      const int count = helper::CommonLetters(m, helper::MaskOf(list[static_cast<std::size_t>(cand[0])]));
      bool same = std::find(cand.begin(), cand.end(), static_cast<int>(g)) == cand.end();
      for (const int w : cand)
        same = same && helper::CommonLetters(m, helper::MaskOf(list[static_cast<std::size_t>(w)])) == count;
      if (!same) continue;
      std::vector<helper::Clue> more = clues;
      more.push_back({list[g], count});
      ASSERT_EQ(helper::Candidates(lex, more), cand) << list[g];
      const helper::Advice a = helper::Advise(helper::MakeLexicon(list), clues);
      ExpectSame(a, helper::Advise(helper::MakeLexicon(list), more), "with " + list[g]);
      EXPECT_NE(a.guess, list[g]);
      ++tried;
      break;
    }
  }
  EXPECT_GT(tried, 2);
}

TEST(HelperCache, TheThreadsChangeNoResult) {
  const std::vector<std::string> list = BundledWords(400);
  for (const helper::Rule rule : {helper::Rule::kExpected, helper::Rule::kWorstCase}) {
    const helper::Played one = helper::Simulate(list, list, rules::kMaxGuesses, {rule, 1});
    for (const int jobs : {3, 16}) {
      ExpectSame(one, helper::Simulate(list, list, rules::kMaxGuesses, {rule, jobs}),
                 std::to_string(jobs) + " threads");
      for (const std::vector<helper::Clue>& clues : Positions(list))
        ExpectSame(helper::Advise(list, clues, {rule, 1}), helper::Advise(list, clues, {rule, jobs}),
                   std::to_string(jobs) + " threads, " + std::to_string(clues.size()) + " clues");
    }
  }
}
