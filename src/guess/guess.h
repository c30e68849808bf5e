// SPDX-License-Identifier: MIT
// The Your Guess box (box 2): where the player types a guess, and the hub from
// which Tab moves the focus through the other boxes.
#pragma once

#include <string>
#include <vector>

#include "helper/helper.h"

namespace guess {

void InitGuessBox();
// Five upper-case letters of a word of the list (or one the player agreed to
// add), or "" when the player gives up. `?` there shows a hint on the message
// line: how many words of the list fit every clue so far, then the helper's
// best guess; the next key brings the line back.
std::string EnterGuess();

// Whether the player asked for a hint in this game (since InitGuessBox).
bool HintUsed();

// The hint's two lines: `step` 1 the count of the list's words that fit
// every clue, 2 the helper's guess after them.
inline constexpr char kHintKey = '?';
std::string HintText(int step, const std::vector<helper::Clue>& clues);

}  // namespace guess
