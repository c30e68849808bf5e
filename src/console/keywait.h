// SPDX-License-Identifier: MIT
// Key waits shared by every screen: a key to go on, a yes/no answer, and the
// letter tests the key loops use.
#pragma once

namespace console {

// Drops the keys already waiting, then waits for one new key and drops it.
void WaitForKey();

// Waits for a character from first to last (a menu's choices) and returns
// it; other keys are ignored.
char WaitForChoice(char first, char last);

// Waits for Y or N (either case) and returns it upper case; other keys are ignored.
char GetYesNo();

// Upper-cases the letters a to z and leaves every other character alone.
inline char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// True for the letters A to Z (upper case only): typed characters, and the
// bytes of a stored word.
inline bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsUpperLetter(unsigned char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace console
