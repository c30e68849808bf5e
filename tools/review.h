// SPDX-License-Identifier: MIT
// zorps-words review: a finished game replayed guess by guess against the
// current word list, beside what the deduction helper would have played.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "helper/helper.h"

namespace review {

// One guess of the game, looked at from the list.
struct Step {
  std::string guess;
  int count = 0;
  int before = 0;      // list words still possible before it
  int after = 0;       // and after its count
  std::string best;    // the helper's guess at that point ("" when no word agreed)
  int bestWorst = 0;   // the most words its guess can leave
  int bestLeaves = 0;  // what it would have left with this secret (0: it is the secret)
};

struct Walk {
  std::vector<Step> steps;
  bool secretListed = false;
  // The helper's own game for the same secret, its best guess every time;
  // empty when it cannot find the word (not in the list).
  std::vector<std::string> helperGuesses;
};

// Walks through the clues of a game with the secret word `secret` on `list`.
Walk Replay(const std::vector<std::string>& list, const std::string& secret, const std::vector<helper::Clue>& clues);

// The table and the summing-up line of a walk.
std::string Format(const Walk& walk, const std::string& secret, int listSize);

}  // namespace review
