// SPDX-License-Identifier: MIT
#include "play/play.h"

#include <algorithm>

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keywait.h"
#include "gueslist/gueslist.h"
#include "guess/guess.h"
#include "history/history.h"
#include "knwnlist/knwnlist.h"
#include "msgbox/msgbox.h"
#include "note/note.h"
#include "posslist/posslist.h"
#include "rules/rules.h"
#include "score/score.h"
#include "usedlist/usedlist.h"
#include "words/words.h"

namespace play {

namespace {

// Where the play-again screen tells that a game could not be recorded: below
// the question's box, clear of everything else on that screen.
constexpr int kFailureRowBelowBox = 2;

// The title on the guess list's frame in the day's game, above its date.
constexpr const char* kDaysWordTitle = "Day's word";

// The game as it stands: `outcome`, with the guess list's clues, the score
// and whether a hint was asked for.
void TakeStanding(history::Game& game, history::Outcome outcome) {
  game.outcome = outcome;
  game.clues = gueslist::Clues();
  game.points = score::Score();
  game.hinted = guess::HintUsed();
}

// Records the game that just ended; a failure waits to be told on the
// play-again screen (or after the program), never stopping the game.
void Record(history::Game& game, history::Outcome outcome) {
  TakeStanding(game, outcome);
  history::RecordGame(game);
}

// The last day's game's end, for the result to share, or why it stopped
// before its first count.
std::optional<history::Game> LastDaily;
std::string DailyStop;

// A day's game after a guess that did not end it: every guess so far goes
// into the history before the count shows, so a kill loses none whose count
// the player saw. A failure is told as a game's is; the game goes on.
void RecordPlaying(history::Game& game) {
  TakeStanding(game, history::Outcome::Playing);
  history::RecordGame(game);
}

}  // namespace

void InitPlayScreen() {
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  // The score goes first (the guess list shows the points on offer) and the
  // known letters before the possible letters (which colour them).
  score::InitScore();
  gueslist::InitGuessList();
  guess::InitGuessBox();
  knwnlist::InitKnownLetters();
  posslist::InitPossibleLetters();
  usedlist::InitUntriedLetters();
  note::InitNotes();
  msgbox::InitMessageBox();
}

namespace {

// With no word in the list there is no secret word to pick: the player is
// told so and how to add words; `after` says where a key takes them. True
// when the list was empty and this was told.
bool ToldListIsEmpty(const char* after) {
  if (words::WordCount() + words::AddedCount() != 0) return false;
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  console::PutLine();
  console::PutLine("   The word list is empty, so there is no word to guess.");
  console::PutLine();
  console::PutLine("   To add words, choose 3. Maintain Word List in the main menu and then");
  console::PutLine("   2. Add Words to List. Or, outside the game, import a file of words,");
  console::PutLine("   one a line, with  zorps-words import FILE  and start the game again.");
  console::PutLine();
  console::PutText(after);
  console::WaitForKey();
  return true;
}

}  // namespace

void PlayGame() {
  if (ToldListIsEmpty("   Press a key to go back to the main menu.")) return;
  do {
    InitPlayScreen();
    words::PickSecretWord();
    PlayOneGame();
  } while (AskPlayAgain());
  words::SaveWordList();
}

namespace {

// Before a day's game's first count shows, its start goes into the history:
// without it the day's game could be played again, so it stops here. False
// when it stopped (told on the message line).
bool StartRecorded(const history::Game& game) {
  const int err = history::RecordStart(game);
  if (err == 0) return true;
  DailyStop = history::ReasonText(err);
  boxes::DrawFrameRed(boxes::MessageBox);
  msgbox::ShowMessage("Day's game not recorded, so it stops: " + history::ReasonText(err));
  console::WaitForKey();
  return false;
}

// The end of a game on the screen: won, or the word revealed.
void ShowEnd(bool won) {
  boxes::DrawFrameRed(boxes::MessageBox);
  if (won) {
    boxes::DrawFrameRed(boxes::ScoreBox);
    msgbox::ShowMessage("You guessed the word!");
  } else {
    msgbox::ShowMessage("Sorry you didn't guess " + words::GetSecretWord());
  }
  console::WaitForKey();
}

}  // namespace

void PlayOneGame(history::Mode mode, const std::string& day) {
  history::Game game;
  game.time = history::NowUtc();
  game.secret = words::GetSecretWord();
  game.mode = mode;
  if (mode == history::Mode::Daily) game.day = day;
  bool recorded = false;
  const auto end = [&](history::Outcome outcome) {
    Record(game, outcome);
    recorded = true;
    if (mode == history::Mode::Daily) LastDaily = game;
    ShowEnd(outcome == history::Outcome::Won);
  };
  try {
    for (;;) {
      const std::string g = guess::EnterGuess();
      const bool guessed = g.size() == words::kWordLength;
      if (guessed && mode == history::Mode::Daily && gueslist::GuessCount() == 0 && !StartRecorded(game)) {
        recorded = true;  // nothing to record: the day's game never began
        return;
      }
      if (guessed) {
        gueslist::RecordGuess(g);
        if (g == words::GetSecretWord()) return end(history::Outcome::Won);
        if (gueslist::GuessCount() < rules::kMaxGuesses) {
          if (mode == history::Mode::Daily) RecordPlaying(game);
          continue;
        }
      }
      return end(guessed ? history::Outcome::Lost : history::Outcome::GaveUp);
    }
  } catch (const console::Interrupted&) {
    // Ctrl+C, a hang-up, SIGTERM: the game is given up where it stood, with
    // its guesses; a day's game stopped before its first guess was never
    // played, and leaves nothing.
    if (!recorded && (mode == history::Mode::Series || gueslist::GuessCount() > 0)) {
      Record(game, history::Outcome::GaveUp);
      if (mode == history::Mode::Daily) LastDaily = game;
    }
    throw;
  }
}

bool AskPlayAgain() {
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  const boxes::BoxRect box = boxes::GetBoxRect(boxes::PlayAgainBox);
  boxes::DrawFrameWhite(boxes::PlayAgainBox);
  if (const std::string failure = history::FailureToTell(); !failure.empty()) {
    const int length = std::min(static_cast<int>(failure.size()), console::kCols);
    console::MoveCursor(box.Bottom + kFailureRowBelowBox, 1 + (console::kCols - length) / 2, false);
    console::PutText(failure.substr(0, static_cast<std::size_t>(length)));
  }
  console::MoveCursor(box.Top + 1, box.Left + 2, true);
  console::PutText("Do you want to play another game? ");
  return console::GetYesNo() == 'Y';
}

namespace {

// `text` centred on the frame line of the guess list at `row`, cut to its width.
void PutOnGuessListFrame(int row, const std::string& text) {
  const boxes::BoxRect box = boxes::GetBoxRect(boxes::GuessListBox);
  const int width = box.Right - box.Left - 1;
  const int length = std::min(static_cast<int>(text.size()), width);
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::MoveCursor(row, box.Left + 1 + (width - length) / 2, false);
  console::PutText(text.substr(0, static_cast<std::size_t>(length)));
}

}  // namespace

void PlayDailyGame(const std::string& word, const std::string& day) {
  LastDaily.reset();
  DailyStop.clear();
  InitPlayScreen();
  // The day's game tells itself apart from a series game: the guess list's
  // frame names the day's word and its date.
  const boxes::BoxRect list = boxes::GetBoxRect(boxes::GuessListBox);
  PutOnGuessListFrame(list.Top, kDaysWordTitle);
  PutOnGuessListFrame(list.Bottom, day);
  words::SetSecretWord(word);
  PlayOneGame(history::Mode::Daily, day);
}

const std::optional<history::Game>& DailyResult() { return LastDaily; }

const std::string& DailyStopReason() { return DailyStop; }

}  // namespace play
