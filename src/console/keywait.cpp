#include "console/keywait.h"

#include "console/console.h"

namespace console {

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
