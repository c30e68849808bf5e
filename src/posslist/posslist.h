// SPDX-License-Identifier: MIT
// The Possible Letters box (box 5): the alphabet, with the letters the player
// has crossed off as not in the word shown in light blue.
#pragma once

#include <string>
#include <string_view>

namespace posslist {

// Empties the crossed-off letters and draws the whole box.
void InitPossibleLetters();
// Redraws the alphabet row: known letters yellow, crossed-off ones light blue.
void ShowPossibleLetters();
// Crosses off every letter of a word of five letters A to Z, and redraws.
void CrossOffWord(std::string_view word);
// The box's keyboard loop; returns on Enter, or once the Notes editor that
// Tab starts has returned.
void EditPossibleLetters();
// 26 characters: position k holds the k-th letter when it is crossed off, else a blank.
std::string GetCrossedOff();

}  // namespace posslist
