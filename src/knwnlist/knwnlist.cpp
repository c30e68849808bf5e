// SPDX-License-Identifier: MIT
#include "knwnlist/knwnlist.h"

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keywait.h"
#include "gueslist/gueslist.h"
#include "msgbox/msgbox.h"
#include "posslist/posslist.h"

namespace knwnlist {
namespace {

constexpr int kMaxKnown = 5;

boxes::BoxRect KnownRect;
// Positions 1 to KnownCount hold the letters in the order typed, the rest blanks.
std::string KnownLetters(kMaxKnown, ' ');
int KnownCount = 0;

// Slot k (1 to 5) of the letter row; slot KnownCount + 1 is where the cursor waits.
int SlotColumn(int k) { return KnownRect.Left + 5 + k; }
int SlotRow() { return KnownRect.Top + 3; }

void Normal() { console::SetColour(colour::Text, colour::Background, colour::Background); }

// After every change of the list: the guess list first, then the Possible Letters box.
void ShowChange() {
  Normal();
  gueslist::ShowGuessList();
  posslist::ShowPossibleLetters();
}

}  // namespace

void InitKnownLetters() {
  KnownRect = boxes::GetBoxRect(boxes::KnownLettersBox);
  KnownLetters.assign(kMaxKnown, ' ');
  KnownCount = 0;
  boxes::DrawFrameWhite(boxes::KnownLettersBox);
  Normal();
  console::MoveCursor(KnownRect.Top + 1, KnownRect.Left + 2, false);
  console::PutText("Known Letters");
  console::SetColour(colour::Placeholder, colour::Background, colour::Background);
  console::MoveCursor(SlotRow(), SlotColumn(1), false);
  console::PutText(std::string(kMaxKnown, '-'));
}

void EditKnownLetters() {
  msgbox::ShowMessage("Enter letter, Backspace to erase, <TAB> for next box, <Return> to end");
  boxes::DrawFrameRed(boxes::KnownLettersBox);
  for (;;) {
    console::SetColour(colour::Placeholder, colour::Background, colour::Background);
    console::MoveCursor(SlotRow(), SlotColumn(KnownCount + 1), true);
    const std::string key = console::WaitKey();
    if (key.size() != 1) continue;  // extended keys do nothing here
    if (key[0] == console::kEnter) {
      Normal();
      boxes::DrawFrameWhite(boxes::KnownLettersBox);
      return;
    }
    if (key[0] == console::kTab) {
      Normal();
      boxes::DrawFrameWhite(boxes::KnownLettersBox);
      posslist::EditPossibleLetters();
      return;  // the chain unwinds to the Your Guess box
    }
    if (key[0] == console::kBackspace) {
      if (KnownCount == 0) continue;
      KnownLetters[KnownCount - 1] = ' ';
      --KnownCount;
      console::MoveCursor(SlotRow(), SlotColumn(KnownCount + 1), false);
      console::PutText("-");  // still in light grey: the slot is free again
      console::MoveCursor(SlotRow(), SlotColumn(KnownCount + 1), true);
      ShowChange();
      continue;
    }
    const char letter = console::UpperCase(key[0]);
    if (!console::IsUpperLetter(letter) || KnownCount == kMaxKnown) continue;
    console::SetColour(colour::Known, colour::Background, colour::Background);
    console::PutText(std::string(1, letter));
    ++KnownCount;
    KnownLetters[KnownCount - 1] = letter;
    ShowChange();
  }
}

std::string GetKnownLetters() { return KnownLetters; }

}  // namespace knwnlist
