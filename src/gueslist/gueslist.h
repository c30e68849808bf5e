// SPDX-License-Identifier: MIT
// The guess list (box 1): every guess of the game with its common-letter
// count, coloured by what the player has deduced. It keeps the game's clues:
// the hint, the series and the history read them from here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/rules.h"

namespace gueslist {

void InitGuessList();
// Stores, counts against the secret word, scores and shows a guess of five
// upper-case letters. A guess beyond the twentieth throws std::logic_error
// naming it.
void RecordGuess(std::string_view word);
void ShowGuessList();
int GuessCount();
// The clues of the game so far: every guess recorded since InitGuessList, in
// order, with its count (rules::kWordLength for the secret word).
const std::vector<rules::Clue>& Clues();

}  // namespace gueslist
