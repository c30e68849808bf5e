#include "knwnlist/knwnlist.h"

namespace knwnlist {
namespace {

std::string KnownLetters = "     ";
int KnownCount = 0;

}  // namespace

void InitKnownLetters() {
  KnownLetters = "     ";
  KnownCount = 0;
}

// The box and its editor are not on the play screen yet: the focus comes
// straight back to the Your Guess box.
void EditKnownLetters() {}

std::string GetKnownLetters() { return KnownLetters; }

}  // namespace knwnlist
