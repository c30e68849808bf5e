// The Untried Letters box (box 6): the letters already used in a guess.
#pragma once

#include <string>
#include <string_view>

namespace usedlist {

void InitUntriedLetters();
// Marks the letters of a word of five letters A to Z as tried.
void MarkTried(std::string_view word);
// 26 characters: position k holds the k-th letter once a guess used it, else a blank.
std::string GetTriedLetters();

}  // namespace usedlist
