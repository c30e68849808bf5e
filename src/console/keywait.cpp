// SPDX-License-Identifier: MIT
#include "console/keywait.h"

#include "console/console.h"

namespace console {

void WaitForKey() {
  // Without this drain, a key typed ahead would end the wait below at once.
  while (!PollKey().empty()) {}
  WaitKey();
}

char WaitForChoice(char first, char last) {
  for (;;) {
    const char c = WaitChar();
    // With first above last no character passes, and the loop never ends.
    if (c >= first && c <= last) return c;
  }
}

char GetYesNo() {
  for (;;) {
    const char c = UpperCase(WaitChar());
    if (c == 'Y' || c == 'N') return c;
  }
}

}  // namespace console
