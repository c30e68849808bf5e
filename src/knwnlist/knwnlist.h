// SPDX-License-Identifier: MIT
// The Known Letters box (box 3): the letters the player believes are in the
// word, shown yellow in the guess list and the Possible Letters box.
#pragma once

#include <string>

namespace knwnlist {

// Empties the list and draws the whole box.
void InitKnownLetters();
// The box's keyboard loop; returns on Enter, or once the Possible Letters
// editor that Tab starts has returned.
void EditKnownLetters();
// The known letters in the order entered, blank-padded to 5 characters.
std::string GetKnownLetters();

}  // namespace knwnlist
