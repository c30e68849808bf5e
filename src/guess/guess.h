// SPDX-License-Identifier: MIT
// The Your Guess box (box 2): where the player types a guess, and the hub from
// which Tab moves the focus through the other boxes.
#pragma once

#include <string>

namespace guess {

void InitGuessBox();
// Five upper-case letters of a word of the list (or one the player agreed to
// add), or "" when the player gives up.
std::string EnterGuess();

}  // namespace guess
