// The Known Letters box (box 3): the letters the player believes are in the word.
#pragma once

#include <string>

namespace knwnlist {

void InitKnownLetters();
// The box's keyboard loop; returns when the player leaves the box.
void EditKnownLetters();
// The known letters in the order entered, blank-padded to 5 characters.
std::string GetKnownLetters();

}  // namespace knwnlist
