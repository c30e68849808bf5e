// SPDX-License-Identifier: MIT
// The fixture of the play-screen scenarios: a fresh console with the box
// table, a word list of HELLO alone (so it is the secret word) in a folder of
// its own, and the read-back of the play screen. PlayTest plays whole games,
// which draw their own screen; PlayScreen first draws the screen the way a
// game draws it, for scenarios that drive one box's editor directly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "boxes/boxes.h"
#include "console/console.h"
#include "gueslist/gueslist.h"
#include "guess/guess.h"
#include "knwnlist/knwnlist.h"
#include "msgbox/msgbox.h"
#include "note/note.h"
#include "play/play.h"
#include "posslist/posslist.h"
#include "rules/rules.h"
#include "score/score.h"
#include "screen.h"
#include "usedlist/usedlist.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

// The points on offer for guessing the word with guess 1 to 20: the dark
// numbers of a fresh guess list.
inline constexpr int kPointsOffered[rules::kMaxGuesses] = {100, 95, 90, 85, 80, 75, 70, 65, 60, 55,
                                                           50,  45, 40, 40, 40, 40, 35, 35, 35, 35};

// Row n (1 to 20) of a fresh guess list: dashes, then the points right-aligned in three columns.
inline std::string FreshGuessRow(int n) {
  const std::string points = std::to_string(kPointsOffered[n - 1]);
  return "----- " + std::string(3 - points.size(), ' ') + points;
}

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Reset();
    boxes::LoadBoxTable();
    LoadList({"HELLO"});
  }
  void TearDown() override { words::SetSeed(std::nullopt); }
  // Runs a play series until the key script ends; true when it ended that way.
  template <typename... T>
  static bool Play(const T&... keys) {
    testing_keys::Queue(keys...);
    return RunsOutOfKeys([] { play::PlayGame(); });
  }
  // Plays LEVEL (added to the list at the first guess; 3 letters in common
  // with HELLO) `misses` times, then the keys `then`, until the keys end.
  static bool PlayMisses(int misses, std::initializer_list<std::string> then = {}) {
    using namespace testing_keys;
    std::vector<std::string> keys = Keys({"LEVEL", Enter, "Y"});
    for (int i = 2; i <= misses; ++i)
      for (const auto& k : Keys({"LEVEL", Enter})) keys.push_back(k);
    for (const auto& k : Keys(then)) keys.push_back(k);
    console::QueueKeys(keys);
    return RunsOutOfKeys([] { play::PlayGame(); });
  }
  // Row n of the guess list: the word and its count or points.
  static std::string GuessRow(int n) { return console::TextAt(1 + n, 6, 9); }
  static std::string Message() {
    const std::string line = console::TextAt(24, 2, 77);
    const auto first = line.find_first_not_of(' ');
    return first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(' ') - first + 1);
  }
  // Fixes the seed so that the next game picks the word returned here.
  static std::string FixSecret(std::uint64_t seed) {
    words::SetSeed(seed);
    words::PickSecretWord();
    std::string secret = words::GetSecretWord();
    words::SetSeed(seed);
    return secret;
  }
  // The boxes of the play screen whose frame is red.
  static std::vector<int> RedFrames() {
    std::vector<int> red;
    for (int box = boxes::GuessListBox; box <= boxes::MessageBox; ++box)
      if (FrameColour(box) == colour::Red) red.push_back(box);
    return red;
  }
  // The colour of a letter in the alphabet row of the Possible (row 9) or
  // Untried (row 14) box: letter d at column 19 + 2d.
  static int PossibleColour(char letter) { return console::CellAt(9, 19 + 2 * (letter - 'A' + 1)).fg; }
  static int UntriedColour(char letter) { return console::CellAt(14, 19 + 2 * (letter - 'A' + 1)).fg; }
  TempWorkDir dir;
};

class PlayScreen : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    words::PickSecretWord();
    play::InitPlayScreen();
  }
};
