// SPDX-License-Identifier: MIT
#include "posslist/alphabetrow.h"

#include <string>

#include "console/console.h"

namespace posslist {
namespace {

// The row of the letters, below the box's title.
constexpr int kAlphabetRowOffset = 3;

}  // namespace

void DrawAlphabetRow(const boxes::BoxRect& box, const std::function<LetterLook(char letter)>& look) {
  console::MoveCursor(box.Top + kAlphabetRowOffset, box.Left + 2, false);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const LetterLook shown = look(letter);
    console::SetColour(shown.Colour, colour::Background, colour::Background);
    console::SetMark(shown.Mark);
    console::PutText(std::string(1, letter));
    console::SetMark(colour::Mark::kNone);  // the blank between letters is no letter
    console::PutText(" ");
  }
}

}  // namespace posslist
