// SPDX-License-Identifier: MIT
// The Untried Letters box (box 6): the alphabet, with the letters already
// used in a guess shown in light blue.
#pragma once

#include <string>
#include <string_view>

namespace usedlist {

// Empties the tried letters and draws the whole box.
void InitUntriedLetters();
// Redraws the alphabet row.
void ShowUntriedLetters();
// Marks the letters of a word of five letters A to Z as tried, and redraws.
void MarkTried(std::string_view word);
// 26 characters: position k holds the k-th letter once a guess used it, else a blank.
std::string GetTriedLetters();

}  // namespace usedlist
