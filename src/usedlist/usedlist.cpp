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
    const bool tried = TriedLetters.Has(letter);
    console::SetColour(tried ? colour::CrossedOff : colour::Text, colour::Background, colour::Background);
    // Light blue is also the crossed-off colour: the mark tells a tried letter apart.
    if (tried) console::SetMark(colour::Mark::kTried);
    console::PutText(std::string(1, letter));
    console::SetMark(colour::Mark::kNone);  // the blank between letters is no tried letter
    console::PutText(" ");
  }
}

void MarkTried(std::string_view word) {
  for (char c : word) TriedLetters.Add(c);
  ShowUntriedLetters();
}

std::string GetTriedLetters() { return TriedLetters.Slots; }

}  // namespace usedlist
