#include "console/keywait.h"

#include "console/console.h"

namespace console {

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

void WaitForKey() {
  while (!PollKey().empty()) {
  }
  WaitKey();
}

char GetYesNo() {
  for (;;) {
    const char c = UpperCase(WaitChar());
    if (c == 'Y' || c == 'N') return c;
  }
}

}  // namespace console
