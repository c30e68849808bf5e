// SPDX-License-Identifier: MIT
#include "rules/rules.h"

#include <string>

namespace rules {
namespace {

// The points on offer for finding the word with each guess, the first one first.
constexpr int kPointsForFind[kMaxGuesses] = {100, 95, 90, 85, 80, 75, 70, 65, 60, 55,
                                             50,  45, 40, 40, 40, 40, 35, 35, 35, 35};

}  // namespace

int CommonLetters(std::string_view guess, std::string_view secret) {
  std::string copy(secret);
  int count = 0;
  for (char c : guess) {
    const auto found = copy.find(c);
    if (found != std::string::npos) {
      ++count;
      copy[found] = ' ';
    }
  }
  return count;
}

int PointsForFind(int n) { return kPointsForFind[n - 1]; }

int PointsFor(int n, bool found, int count) { return found ? PointsForFind(n) : count; }

int MostPoints() { return (kMaxGuesses - 1) * kWordLength + PointsForFind(kMaxGuesses); }

}  // namespace rules
