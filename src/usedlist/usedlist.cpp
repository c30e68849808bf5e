#include "usedlist/usedlist.h"

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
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
  console::MoveCursor(UsedRect.Top + posslist::kAlphabetRowOffset, UsedRect.Left + 2, false);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    console::SetColour(TriedLetters.Has(letter) ? colour::CrossedOff : colour::Text, colour::Background,
                       colour::Background);
    console::PutText(std::string(1, letter));
    console::PutText(" ");
  }
}

void MarkTried(std::string_view word) {
  for (char c : word) TriedLetters.Add(c);
  ShowUntriedLetters();
}

std::string GetTriedLetters() { return TriedLetters.Slots; }

}  // namespace usedlist
