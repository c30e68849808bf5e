// SPDX-License-Identifier: MIT
// The helper's threads: each share-out of work runs every thread number
// once, again and again on the same kept threads, inside another's work and
// beside another caller's, and the advice is the same as on one thread.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "helper/engine.h"
#include "helper/helper.h"
#include "words_fixture.h"

namespace {

// Runs `threads` numbered threads; the numbers that ran, each as often as it ran.
std::multiset<int> NumbersRun(int threads, const std::function<void(int, std::multiset<int>&)>& inside = {}) {
  std::mutex mutex;
  std::multiset<int> seen;
  const int ran = helper::engine::RunOnThreads(threads, [&](int t) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      seen.insert(t);
    }
    if (inside) {
      std::multiset<int> nested;
      inside(t, nested);
      const std::lock_guard<std::mutex> lock(mutex);
      for (const int n : nested) seen.insert(100 + n);
    }
  });
  EXPECT_EQ(ran, threads);
  return seen;
}

std::multiset<int> Range(int from, int to) {
  std::multiset<int> all;
  for (int i = from; i < to; ++i) all.insert(i);
  return all;
}

TEST(HelperPool, EveryThreadNumberRunsOnceEachTime) {
  for (const int threads : {1, 2, 5, 3, 8, 8}) EXPECT_EQ(NumbersRun(threads), Range(0, threads)) << threads;
}

TEST(HelperPool, WorkHandedOutInsideWorkRunsToo) {
  const std::multiset<int> seen = NumbersRun(3, [](int, std::multiset<int>& nested) { nested = NumbersRun(2); });
  std::multiset<int> expected = Range(0, 3);
  for (int i = 0; i < 3; ++i) expected.insert({100, 101});
  EXPECT_EQ(seen, expected);
}

TEST(HelperPool, CallersAtOnceGetTheSameAdviceAsOneThread) {
  const std::vector<std::string> list = BundledWords(400);
  const std::vector<std::vector<helper::Clue>> positions = {{}, {{list[7], 1}}, {{list[50], 2}}, {{list[90], 0}}};
  std::vector<std::string> alone;
  alone.reserve(positions.size());
  for (const auto& clues : positions) alone.push_back(helper::Advise(list, clues, {helper::Rule::kExpected, 1}).guess);
  std::vector<std::string> together(positions.size());
  std::vector<std::thread> callers;
  for (std::size_t i = 0; i < positions.size(); ++i)
    callers.emplace_back([&, i] {
      together[i] = helper::Advise(list, positions[i], {helper::Rule::kExpected, 4}).guess;
    });
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(together, alone);
}

}  // namespace

TEST(HelperThreads, AnAnswerTakesThreadsByTheWorkItHas) {
  std::vector<std::string> list;
  for (int i = 0; i < 2048; ++i) {
    std::string w = "AAAAA";
    for (int k = 0, v = i; k < 5; ++k, v /= 26) w[static_cast<std::size_t>(k)] = static_cast<char>('A' + v % 26);
    list.push_back(w);
  }
  const helper::Lexicon lex = helper::MakeLexicon(list);
  ASSERT_EQ(lex.size(), 2048);
  struct Case {
    std::size_t candidates;
    int jobs, threads;
  };
  const Case cases[] = {
      {0, 16, 1},     // nothing to do
      {13, 16, 1},    // late in a game: this thread alone
      {127, 16, 1},   // just under two threads' worth
      {128, 16, 2},   // 128 x 2,048 pairs: two threads' worth
      {852, 16, 13},  // after a first guess
      {852, 4, 4},    // never more than asked for
      {2048, 16, 16}, {2048, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(helper::engine::ThreadsFor(lex, c.candidates, c.jobs), c.threads) << c.candidates << " " << c.jobs;
}
