// SPDX-License-Identifier: MIT
#include "usedlist/usedlist.h"

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "posslist/alphabetrow.h"
#include "posslist/letterset.h"

namespace usedlist {
namespace {

boxes::BoxRect UsedRect;
posslist::LetterSet TriedLetters;

}  // namespace

void InitUntriedLetters() {
  UsedRect = boxes::GetBoxRect(boxes::UntriedLettersBox);
  boxes::DrawFrameWhite(boxes::UntriedLettersBox);  // leaves bright white set for the title
  console::MoveCursor(UsedRect.Top + 1, UsedRect.Left + 2, false);
  console::PutLine("Untried Letters:");
  TriedLetters.Clear();
  ShowUntriedLetters();
}

void ShowUntriedLetters() {
  posslist::DrawAlphabetRow(UsedRect, [](char letter) {
    // Light blue is also the crossed-off colour: the mark tells a tried letter apart.
    if (TriedLetters.Has(letter)) return posslist::LetterLook{colour::CrossedOff, colour::Mark::kTried};
    return posslist::LetterLook{colour::Text};
  });
}

void MarkTried(std::string_view word) {
  for (char c : word) TriedLetters.Add(c);
  ShowUntriedLetters();
}

std::string GetTriedLetters() { return TriedLetters.Slots; }

}  // namespace usedlist
