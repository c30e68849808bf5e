// SPDX-License-Identifier: MIT
// The common-letter count of a guess and the secret word: the rule the guess
// list scores by, kept apart from the screen so that the word list tool and
// the tests count exactly as the game does.
#pragma once

#include <string_view>

namespace gueslist {

// How many letters guess and secret share, each counted as often as it
// occurs in both, whatever the positions.
int CommonLetters(std::string_view guess, std::string_view secret);

}  // namespace gueslist
