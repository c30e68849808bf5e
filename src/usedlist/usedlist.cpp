#include "usedlist/usedlist.h"

namespace usedlist {
namespace {

std::string TriedLetters(26, ' ');

}  // namespace

void InitUntriedLetters() { TriedLetters.assign(26, ' '); }

void MarkTried(std::string_view word) {
  for (char c : word)
    if (c >= 'A' && c <= 'Z') TriedLetters[c - 'A'] = c;
}

std::string GetTriedLetters() { return TriedLetters; }

}  // namespace usedlist
