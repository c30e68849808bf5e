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

// Keeps one row per possible guess in module-wide state and paints the rows into the guess list
// box. InitGuessList has to run first, because it resets the count and reads the box position that
// later drawing relies on. RecordGuess then fills the next row, updates the score and the other
// lists, and ends by having ShowGuessList repaint every row played, so older guesses also pick up
// new deductions.
struct GuessEntry {
  std::string Word = "     ";
  int Value = 0;
};

GuessEntry Guesses[rules::kMaxGuesses];
int GuessCountValue = 0;
boxes::BoxRect ListRect;

}  // namespace

void InitGuessList() {
  // Each row starts with the points a find at that guess number earns, so a row not yet played
  // shows what is on offer.
  for (int n = 1; n <= rules::kMaxGuesses; ++n) Guesses[n - 1] = GuessEntry{"     ", rules::PointsForFind(n)};
  GuessCountValue = 0;
  ListRect = boxes::GetBoxRect(boxes::GuessListBox);
  boxes::DrawFrameWhite(boxes::GuessListBox);
  console::SetColour(colour::Placeholder, colour::Background, colour::Background);
  for (int n = 1; n <= rules::kMaxGuesses; ++n) {
    console::MoveCursor(ListRect.Top + n, ListRect.Left + 2, false);
    console::PutNumberField("----- ###", Guesses[n - 1].Value);
  }
  console::SetColour(colour::Text, colour::Background, colour::Background);
}

void RecordGuess(std::string_view word) {
  // The guess loop stops at the twentieth guess; a further one has no row.
  if (GuessCountValue >= rules::kMaxGuesses)
    throw std::logic_error("RecordGuess: guess " + std::to_string(GuessCountValue + 1) + " (" + std::string(word) +
                           ") recorded, but a game has only " + std::to_string(rules::kMaxGuesses) + " rows");
  ++GuessCountValue;
  GuessEntry& entry = Guesses[GuessCountValue - 1];
  entry.Word = std::string(word);
  const std::string secret = words::GetSecretWord();
  if (word == secret) {
    // The row keeps the points on offer for this guess number.
    score::AddToScore(rules::PointsForFind(GuessCountValue));
  } else {
    const int count = rules::CommonLetters(word, secret);
    entry.Value = count;
    // A count of 0 means no letter of the guess is in the secret. Crossing off comes before the
    // repaint below, which reads the crossed-off letters.
    if (count == 0) posslist::CrossOffWord(word);
    score::AddToScore(count);
    usedlist::MarkTried(word);
  }
  ShowGuessList();
}

void ShowGuessList() {
  const std::string crossedOff = posslist::GetCrossedOff();
  const std::string known = knwnlist::GetKnownLetters();
  for (int n = 1; n <= GuessCountValue; ++n) {
    // Every row starts with a fresh copy and uses up one known letter per match: with a single L
    // known, LLAMA shows its first L as Known and its second as Placeholder.
    std::string unused = known;
    for (int h = 1; h <= words::kWordLength; ++h) {
      const char c = Guesses[n - 1].Word[h - 1];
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
      // h starts at 1, so the first letter lands on Left + 2, over the first dash.
      console::MoveCursor(ListRect.Top + n, ListRect.Left + 1 + h, false);
      console::PutText(std::string(1, c));
    }
    console::SetColour(colour::Text, colour::Background, colour::Background);
    console::PutNumberField(" ###", Guesses[n - 1].Value);
  }
}

int GuessCount() { return GuessCountValue; }

}  // namespace gueslist
