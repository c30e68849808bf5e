// SPDX-License-Identifier: MIT
#include "gueslist/common.h"

#include <string>

namespace gueslist {

// Each match blanks its letter in a copy of the secret, so repeats count once per occurrence:
// LLAMA against HELLO gives 2.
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

}  // namespace gueslist
