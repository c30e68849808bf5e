#include "posslist/posslist.h"

namespace posslist {
namespace {

std::string CrossedOff(26, ' ');

}  // namespace

void InitPossibleLetters() { CrossedOff.assign(26, ' '); }

void CrossOffWord(std::string_view word) {
  for (char c : word)
    if (c >= 'A' && c <= 'Z') CrossedOff[c - 'A'] = c;
}

std::string GetCrossedOff() { return CrossedOff; }

}  // namespace posslist
