// The Possible Letters box (box 5): the letters crossed off as not in the word.
#pragma once

#include <string>
#include <string_view>

namespace posslist {

void InitPossibleLetters();
// Crosses off every letter of a word of five letters A to Z.
void CrossOffWord(std::string_view word);
// 26 characters: position k holds the k-th letter when it is crossed off, else a blank.
std::string GetCrossedOff();

}  // namespace posslist
