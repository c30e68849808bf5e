// SPDX-License-Identifier: MIT
#include "gueslist/gueslist.h"

#include <stdexcept>
#include <string>

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "knwnlist/knwnlist.h"
#include "posslist/posslist.h"
#include "rules/rules.h"
#include "score/score.h"
#include "usedlist/usedlist.h"
#include "words/words.h"

namespace gueslist {
namespace {

// The game's clues, one a guess; the last one found the word when `found`.
std::vector<rules::Clue> GameClues;
bool Found = false;
boxes::BoxRect ListRect;

// The number shown in row n: the points on offer until the row is a guess
// that missed, then that guess's count.
int RowValue(int n) {
  const bool missed = n <= GuessCount() && !(Found && n == GuessCount());
  return missed ? GameClues[static_cast<std::size_t>(n - 1)].count : rules::PointsForFind(n);
}

}  // namespace

void InitGuessList() {
  GameClues.clear();
  GameClues.reserve(rules::kMaxGuesses);
  Found = false;
  ListRect = boxes::GetBoxRect(boxes::GuessListBox);
  boxes::DrawFrameWhite(boxes::GuessListBox);
  console::SetColour(colour::Placeholder, colour::Background, colour::Background);
  for (int n = 1; n <= rules::kMaxGuesses; ++n) {
    console::MoveCursor(ListRect.Top + n, ListRect.Left + 2, false);
    console::PutNumberField("----- ###", RowValue(n));
  }
  console::SetColour(colour::Text, colour::Background, colour::Background);
}

void RecordGuess(std::string_view word) {
  // The guess loop stops at the twentieth guess; a further one has no row.
  if (GuessCount() >= rules::kMaxGuesses)
    throw std::logic_error("RecordGuess: guess " + std::to_string(GuessCount() + 1) + " (" + std::string(word) +
                           ") recorded, but a game has only " + std::to_string(rules::kMaxGuesses) + " rows");
  const std::string secret = words::GetSecretWord();
  const int count = rules::CommonLetters(word, secret);
  GameClues.push_back({std::string(word), count});
  Found = word == secret;
  if (!Found && count == 0) posslist::CrossOffWord(word);
  score::AddToScore(rules::PointsFor(GuessCount(), Found, count));
  if (!Found) usedlist::MarkTried(word);
  ShowGuessList();
}

void ShowGuessList() {
  const std::string crossedOff = posslist::GetCrossedOff();
  const std::string known = knwnlist::GetKnownLetters();
  for (int n = 1; n <= GuessCount(); ++n) {
    std::string unused = known;
    for (int h = 1; h <= words::kWordLength; ++h) {
      const char c = GameClues[static_cast<std::size_t>(n - 1)].guess[static_cast<std::size_t>(h - 1)];
      int shade = colour::Text;
      if (const auto at = unused.find(c); at != std::string::npos) {
        shade = colour::Known;
        unused[at] = ' ';
      } else if (known.find(c) != std::string::npos) {
        shade = colour::Placeholder;
      } else if (crossedOff.find(c) != std::string::npos) {
        shade = colour::CrossedOff;
      }
      console::SetColour(shade, colour::Background, colour::Background);
      console::MoveCursor(ListRect.Top + n, ListRect.Left + 1 + h, false);
      console::PutText(std::string(1, c));
    }
    console::SetColour(colour::Text, colour::Background, colour::Background);
    console::PutNumberField(" ###", RowValue(n));
  }
}

int GuessCount() { return static_cast<int>(GameClues.size()); }

const std::vector<rules::Clue>& Clues() { return GameClues; }

}  // namespace gueslist
