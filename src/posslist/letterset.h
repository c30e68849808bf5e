// SPDX-License-Identifier: MIT
// A set of letters A to Z kept as 26 characters, position k holding the k-th
// letter when it is in the set and a blank otherwise: the crossed-off letters
// of the Possible Letters box and the tried letters of the Untried Letters
// box, each kept in its own module.
#pragma once

#include <string>

#include "console/keywait.h"

namespace posslist {

struct LetterSet {
  std::string Slots = std::string(26, ' ');

  void Clear() { Slots.assign(26, ' '); }
  // Anything but A to Z is never in the set and is not added.
  bool Has(char letter) const { return console::IsUpperLetter(letter) && Slots[At(letter)] != ' '; }
  void Add(char letter) {
    if (console::IsUpperLetter(letter)) Slots[At(letter)] = letter;
  }
  // Adds a letter that is not in the set, removes one that is.
  void Toggle(char letter) {
    if (console::IsUpperLetter(letter)) Slots[At(letter)] = Has(letter) ? ' ' : letter;
  }

 private:
  static int At(char letter) { return letter - 'A'; }
};

}  // namespace posslist
