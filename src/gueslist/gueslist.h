// SPDX-License-Identifier: MIT
// The guess list (box 1): every guess of the game with its common-letter
// count, coloured by what the player has deduced.
#pragma once

#include <string>
#include <string_view>

namespace gueslist {

void InitGuessList();
// Stores, scores and shows a guess of five upper-case letters. A guess
// beyond the twentieth throws std::logic_error naming it.
void RecordGuess(std::string_view word);
void ShowGuessList();
int GuessCount();

}  // namespace gueslist
