// SPDX-License-Identifier: MIT
// The alphabet row of the two letter boxes (Possible Letters and Untried
// Letters), drawn one way for both.
#pragma once

#include <functional>

#include "boxes/boxes.h"
#include "console/colours.h"

namespace posslist {

// How one letter of the row shows: its colour on the background, and the mark
// that tells apart two meanings sharing that colour.
struct LetterLook {
  int Colour = colour::Text;
  colour::Mark Mark = colour::Mark::kNone;
};

// Draws the row of box `box` (a letter box's copy of its rectangle): letter d
// (A = 1) at column Left + 2d, in the look `look` gives it, each followed by a
// blank in the same colour without the mark. Ends with the cursor hidden after
// the last blank.
void DrawAlphabetRow(const boxes::BoxRect& box, const std::function<LetterLook(char letter)>& look);

}  // namespace posslist
