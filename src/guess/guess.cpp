// SPDX-License-Identifier: MIT
#include "guess/guess.h"

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keywait.h"
#include "gueslist/gueslist.h"
#include "helper/helper.h"
#include "knwnlist/knwnlist.h"
#include "msgbox/msgbox.h"
#include "rules/rules.h"
#include "words/words.h"

namespace guess {
namespace {

boxes::BoxRect GuessRect;

// The hint: whether it was asked for, and which of its lines is on the
// message line (0: none). Its clues are the guess list's.
struct HintState {
  bool used = false;
  int shown = 0;
};
HintState Hint;

// The clues of the game so far, as the helper takes them.
std::vector<helper::Clue> CluesSoFar() {
  std::vector<helper::Clue> clues;
  for (const rules::Clue& c : gueslist::Clues()) clues.push_back({c.guess, c.count});
  return clues;
}

// The words of the store, as the helper takes them (deleted entries are no
// word of the form A-Z and are left out).
helper::Lexicon ListNow() {
  std::vector<words::Word> list;
  const int entries = words::WordCount() + words::AddedCount();
  list.reserve(static_cast<std::size_t>(entries));
  for (int p = 1; p <= entries; ++p) list.push_back(words::Entry(p));
  return helper::MakeLexicon(list);
}

// A key pressed with the hint on the message line: `?` moves on to its next
// line; any other key brings the saved line back. True when the key is used
// up by this (only `?` is); every other key then does what it always does.
bool HintKey(char c) {
  if (c == kHintKey && Hint.shown < 2) {
    if (Hint.shown == 0) msgbox::PushMessage();
    ++Hint.shown;
    Hint.used = true;
    msgbox::ShowMessage(HintText(Hint.shown, CluesSoFar()));
    return true;
  }
  if (Hint.shown == 0) return false;
  Hint.shown = 0;
  msgbox::PopMessage();
  return c == kHintKey;
}

// Puts the cursor on the entry field's cell for letter number n + 1, that is
// behind the n letters typed so far (n = 0 is the first cell of the field).
void MoveToField(std::size_t n, bool visible) {
  console::MoveCursor(GuessRect.Top + 3, GuessRect.Left + 4 + static_cast<int>(n), visible);
}

void ShowDashes() {
  MoveToField(0, false);
  console::SetColour(colour::Placeholder, colour::Background, colour::Background);
  console::PutText("-----");
}

// Esc: asks whether the player gives up. True for yes; for no the entry
// prompt and the frames are back as they were.
bool GiveUp() {
  boxes::DrawFrameWhite(boxes::YourGuessBox);
  boxes::DrawFrameRed(boxes::MessageBox);
  msgbox::PushMessage();
  msgbox::ShowMessage("Do you really want to stop?");
  for (;;) {
    const char c = rules::UpperCase(console::WaitChar());
    if (c == 'Y') return true;
    if (c == 'N') break;
  }
  boxes::DrawFrameWhite(boxes::MessageBox);
  boxes::DrawFrameRed(boxes::YourGuessBox);
  msgbox::PopMessage();
  return false;
}

// Enter with five letters: true when the word is to be returned.
bool Accept(const std::string& word) {
  if (words::IsKnownWord(word)) {
    MoveToField(0, false);
    return true;
  }
  msgbox::PushMessage();
  msgbox::ShowMessage("\aUnknown word.  Add it to the dictionary?");
  const char answer = console::GetYesNo();
  msgbox::PopMessage();
  if (answer == 'Y') {
    if (words::ListIsFull()) {
      // The word is still played; the player is told it was not added, or
      // the same word would ask again with no reason given.
      msgbox::PushMessage();
      msgbox::ShowMessage("The word list is full: " + word + " counts as a guess but is not added. Press a key.");
      console::WaitForKey();
      msgbox::PopMessage();
    }
    words::AppendWord(word);  // adds nothing when the list is full
    MoveToField(0, false);
    return true;
  }
  ShowDashes();
  return false;
}

}  // namespace

std::string HintText(int step, const std::vector<helper::Clue>& clues) {
  const helper::Lexicon lex = ListNow();
  if (step == 1) {
    const int n = static_cast<int>(helper::Candidates(lex, clues).size());
    const std::string fit = n == 0   ? "No word of the list fits"
                            : n == 1 ? "1 word of the list fits"
                                     : std::to_string(n) + " words of the list fit";
    return fit + " every clue so far. <?> again for the best guess";
  }
  // The rule without its play-outs, which answers at once.
  helper::Options quick;
  quick.playOut = false;
  const helper::Advice a = helper::Advise(lex, clues, quick);
  if (a.guess.empty()) return "The helper has no guess: no word of the list fits every clue.";
  return "The helper's best guess: " + a.guess +
         (a.candidate ? " (it may be the word)" : " (not the word, but it tells the most)");
}

bool HintUsed() { return Hint.used; }

void InitGuessBox() {
  Hint = HintState{};
  GuessRect = boxes::GetBoxRect(boxes::YourGuessBox);
  boxes::DrawFrameWhite(boxes::YourGuessBox);
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::MoveCursor(GuessRect.Top + 1, GuessRect.Left + 2, false);
  console::PutText("Your Guess");
  ShowDashes();  // leaves light grey set
}

std::string EnterGuess() {
  msgbox::ShowMessage("Enter a 5-letter word. <TAB> to change box. <ESC> to end");
  boxes::DrawFrameRed(boxes::YourGuessBox);
  std::string typed;
  ShowDashes();
  for (;;) {
    console::SetColour(colour::Placeholder, colour::Background, colour::Background);
    MoveToField(typed.size(), true);
    const std::string key = console::WaitKey();
    if (HintKey(key.size() == 1 ? key[0] : '\0')) continue;
    // The line brought back moved the cursor (and the colour) to the message line.
    console::SetColour(colour::Placeholder, colour::Background, colour::Background);
    MoveToField(typed.size(), true);
    if (key.size() != 1) continue;  // extended keys do nothing here
    const char c = rules::UpperCase(key[0]);
    if (c == console::kTab) {
      msgbox::PushMessage();
      boxes::DrawFrameWhite(boxes::YourGuessBox);
      knwnlist::EditKnownLetters();
      boxes::DrawFrameRed(boxes::YourGuessBox);
      msgbox::PopMessage();
    } else if (c == console::kEsc) {
      if (GiveUp()) return {};
    } else if (c == console::kBackspace) {
      if (typed.empty()) continue;
      typed.pop_back();
      MoveToField(typed.size(), true);
      console::PutText("-");
    } else if (c == console::kEnter) {
      if (typed.size() != words::kWordLength) continue;
      if (Accept(typed)) return typed;
      typed.clear();
    } else if (rules::IsUpperLetter(c) && typed.size() < words::kWordLength) {
      typed += c;
      console::SetColour(colour::Text, colour::Background, colour::Background);
      console::PutText(std::string(1, c));
    }
  }
}

}  // namespace guess
