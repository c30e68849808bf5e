// SPDX-License-Identifier: MIT
#include "posslist/posslist.h"

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keywait.h"
#include "gueslist/gueslist.h"
#include "knwnlist/knwnlist.h"
#include "msgbox/msgbox.h"
#include "note/note.h"
#include "posslist/alphabetrow.h"
#include "posslist/letterset.h"

namespace posslist {
namespace {

boxes::BoxRect PossRect;
LetterSet CrossedOff;

// The prompt stands right of the title while the box has the focus; the
// cursor waits behind it.
constexpr int kPromptOffset = 35;
constexpr const char* kPrompt = "==> ";
constexpr const char* kPromptBlank = "     ";  // the prompt and the cursor cell

void Normal() { console::SetColour(colour::Text, colour::Background, colour::Background); }

}  // namespace

void InitPossibleLetters() {
  PossRect = boxes::GetBoxRect(boxes::PossibleLettersBox);
  CrossedOff.Clear();
  boxes::DrawFrameWhite(boxes::PossibleLettersBox);
  console::MoveCursor(PossRect.Top + 1, PossRect.Left + 2, false);
  Normal();
  console::PutText("Possible Letters:");
  ShowPossibleLetters();
}

void ShowPossibleLetters() {
  const std::string known = knwnlist::GetKnownLetters();
  DrawAlphabetRow(PossRect, [&known](char letter) {
    // Yellow for a known letter wins over light blue for a crossed-off one.
    if (known.find(letter) != std::string::npos) return LetterLook{colour::Known};
    return LetterLook{CrossedOff.Has(letter) ? colour::CrossedOff : colour::Text};
  });
}

void CrossOffWord(std::string_view word) {
  for (char c : word) CrossedOff.Add(c);
  ShowPossibleLetters();
}

void EditPossibleLetters() {
  msgbox::ShowMessage("Enter letter to change, <TAB> for notes, <Return> to end");
  boxes::DrawFrameRed(boxes::PossibleLettersBox);
  for (;;) {
    Normal();
    console::MoveCursor(PossRect.Top + 1, PossRect.Left + kPromptOffset, true);
    console::PutText(kPrompt);
    const std::string key = console::WaitKey();
    if (key.size() != 1) continue;  // extended keys do nothing here
    if (key[0] == console::kTab || key[0] == console::kEnter) {
      console::MoveCursor(PossRect.Top + 1, PossRect.Left + kPromptOffset, false);
      console::PutText(kPromptBlank);
      boxes::DrawFrameWhite(boxes::PossibleLettersBox);
      if (key[0] == console::kTab) note::EditNotes();
      return;
    }
    const char letter = console::UpperCase(key[0]);
    if (!console::IsUpperLetter(letter)) continue;
    CrossedOff.Toggle(letter);
    ShowPossibleLetters();
    gueslist::ShowGuessList();
  }
}

std::string GetCrossedOff() { return CrossedOff.Slots; }

}  // namespace posslist
