/*
 * Builds simple waits on the console's key calls.
 */
#include "main/keys.h"

#include "console/console.h"

namespace shell {

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void WaitForKey() {
  // Drains until PollKey returns nothing, so earlier typing cannot end the wait.
  while (!console::PollKey().empty()) {
  }
  console::WaitKey();
}

char GetYesNo() {
  for (;;) {
    const char c = UpperCase(console::WaitChar());
    if (c == 'Y' || c == 'N') return c;
  }
}

}  // namespace shell
