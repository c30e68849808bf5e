// SPDX-License-Identifier: MIT
// Key waits shared by every screen: a key to go on, a yes/no answer, and the
// letter tests the key loops use.
#pragma once

#include "rules/rules.h"

namespace console {

// Drops the keys already waiting, then waits for one new key and drops it.
void WaitForKey();

// Waits for a character from first to last (a menu's choices) and returns
// it; other keys are ignored.
char WaitForChoice(char first, char last);

// Waits for Y or N (either case) and returns it upper case; other keys are ignored.
char GetYesNo();

// The letter tests the key loops use are the rules' own.
using rules::IsUpperLetter;
using rules::UpperCase;

}  // namespace console
