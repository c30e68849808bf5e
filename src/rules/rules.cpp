// SPDX-License-Identifier: MIT
#include "rules/rules.h"

#include <cstdint>
#include <vector>

namespace rules {
namespace {

// The points on offer for finding the word with each guess, the first one first.
constexpr int kPointsForFind[kMaxGuesses] = {100, 95, 90, 85, 80, 75, 70, 65, 60, 55,
                                             50,  45, 40, 40, 40, 40, 35, 35, 35, 35};

}  // namespace

int CommonLetters(std::string_view guess, std::string_view secret) {
  // Each letter of the secret matches one letter of the guess at most: the
  // ones matched are marked, without a copy of the secret (a word is short:
  // one bit each; a longer text takes a table).
  constexpr std::size_t kInOneWord = 64;
  std::uint64_t bits = 0;
  std::vector<bool> table(secret.size() > kInOneWord ? secret.size() : 0);
  const auto take = [&](std::size_t i) {
    if (table.empty()) {
      if (bits & (std::uint64_t{1} << i)) return false;
      bits |= std::uint64_t{1} << i;
    } else {
      if (table[i]) return false;
      table[i] = true;
    }
    return true;
  };
  int count = 0;
  for (char c : guess)
    for (std::size_t i = 0; i < secret.size(); ++i)
      if (secret[i] == c && take(i)) {
        ++count;
        break;
      }
  return count;
}

int PointsForFind(int n) { return kPointsForFind[n - 1]; }

int PointsFor(int n, bool found, int count) { return found ? PointsForFind(n) : count; }

int MostPoints() { return (kMaxGuesses - 1) * kWordLength + PointsForFind(kMaxGuesses); }

}  // namespace rules
