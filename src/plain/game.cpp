// SPDX-License-Identifier: MIT
// One game of the line mode, the series and the day's game: the guess loop
// of the screen game, each event said in a line.
#include <optional>
#include <string>

#include "console/console.h"
#include "console/keywait.h"
#include "gueslist/gueslist.h"
#include "history/history.h"
#include "plain/game.h"
#include "plain/plain.h"
#include "play/play.h"
#include "rules/rules.h"
#include "score/score.h"
#include "words/words.h"

namespace plain {

namespace {

// The last day's game's end, and why one stopped before its first count.
std::optional<history::Game> LastDaily;
std::string DailyStop;

void Record(GameState& state, history::Outcome outcome) {
  state.game.outcome = outcome;
  state.game.clues = gueslist::Clues();
  state.game.points = score::Score();
  state.game.hinted = state.hinted;
  history::RecordGame(state.game);
}

// A line that is five letters A to Z, upper-cased; "" when it is not.
std::string GuessOf(const std::string& line) {
  if (line.size() != static_cast<std::size_t>(rules::kWordLength)) return {};
  std::string word;
  for (const char c : line) {
    const char upper = console::UpperCase(c);
    if (!console::IsUpperLetter(upper)) return {};
    word += upper;
  }
  return word;
}

// A word of five letters: true when it is played, as the Your Guess box
// plays one (a word the list lacks only when the player adds it).
bool Accept(Lines& lines, const std::string& word) {
  if (words::IsKnownWord(word)) return true;
  if (!AskYesNo(lines, "Unknown word.  Add it to the dictionary?")) {
    lines.Say(word + " is not played.");
    return false;
  }
  if (words::ListIsFull()) lines.Say("The word list is full: " + word + " counts as a guess but is not added.");
  words::AppendWord(word);  // adds nothing when the list is full
  return true;
}

std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The line that answers a guess just recorded.
void SayAnswer(Lines& lines, const std::string& word, bool found) {
  const int common = gueslist::Clues().back().count;
  const std::string told = found ? "the word!" : Counted(common, "letter in common.", "letters in common.");
  lines.Say(word + ": " + told + " Guess " + std::to_string(gueslist::GuessCount()) + " of " +
            std::to_string(rules::kMaxGuesses) + ", score " + std::to_string(score::Score()) + ".");
}

// Reads lines until one is a guess to play: its word, or "" when the game is
// given up (by /stop or by the end of the input).
std::string NextGuess(Lines& lines, GameState& state) {
  for (;;) {
    const std::optional<std::string> read = lines.Read();
    if (!read) {
      lines.Say("End of input: the game is given up.");
      return {};
    }
    std::string line = *read;
    while (!line.empty() && line.front() == ' ') line.erase(0, 1);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) {
      lines.Say("Enter a 5-letter word, or /help for the commands.");
    } else if (line.front() == '/' || line == "?") {
      if (Command(lines, state, line) == Asked::kGiveUp) return {};
    } else if (std::string word = GuessOf(line); word.empty()) {
      lines.Say("Not a guess: " + Shown(line) + ". A guess is a word of 5 letters A to Z.");
    } else if (Accept(lines, word)) {
      return word;
    }
  }
}

// The game's end, said: won, or the word revealed.
void SayEnd(Lines& lines, bool won) {
  lines.Say(won ? "You guessed the word!" : "Sorry you didn't guess " + Shown(words::GetSecretWord()));
}

}  // namespace

namespace {

// The guess loop of one game on fresh boxes, recorded in the history as the
// screen game records it; a signal gives the game up where it stood.
void PlayOneGame(Lines& lines, history::Mode mode, const std::string& day) {
  GameState state;
  state.game.time = history::NowUtc();
  state.game.secret = words::GetSecretWord();
  state.game.mode = mode;
  if (mode == history::Mode::Daily) state.game.day = day;
  bool recorded = false;
  const auto end = [&](history::Outcome outcome) {
    Record(state, outcome);
    recorded = true;
    if (mode == history::Mode::Daily) LastDaily = state.game;
    SayEnd(lines, outcome == history::Outcome::Won);
  };
  lines.Say("Enter a 5-letter word. /help for the commands, /stop to end.");
  try {
    for (;;) {
      const std::string g = NextGuess(lines, state);
      if (g.empty()) return end(history::Outcome::GaveUp);
      if (mode == history::Mode::Daily && gueslist::GuessCount() == 0) {
        if (const int err = history::RecordStart(state.game); err != 0) {
          DailyStop = history::ReasonText(err);
          lines.Say("Day's game not recorded, so it stops: " + DailyStop);
          return;  // nothing to record: the day's game never began
        }
      }
      gueslist::RecordGuess(g);
      const bool found = g == words::GetSecretWord();
      SayAnswer(lines, g, found);
      if (found) return end(history::Outcome::Won);
      if (gueslist::GuessCount() >= rules::kMaxGuesses) return end(history::Outcome::Lost);
      if (mode == history::Mode::Daily) Record(state, history::Outcome::Playing);
    }
  } catch (const console::Interrupted&) {
    // A day's game stopped before its first guess was never played.
    if (!recorded && (mode == history::Mode::Series || gueslist::GuessCount() > 0)) {
      Record(state, history::Outcome::GaveUp);
      if (mode == history::Mode::Daily) LastDaily = state.game;
    }
    throw;
  }
}

// Whatever the history could not record is told before the next question.
void TellFailure(Lines& lines) {
  if (const std::string failure = history::FailureToTell(); !failure.empty()) lines.Say(failure);
}

void Save(Lines& lines) {
  if (const std::string err = words::SaveWordListQuietly(); !err.empty()) lines.Say(Shown(err));
}

}  // namespace

void PlaySeries(Lines& lines) {
  if (words::WordCount() + words::AddedCount() == 0) {
    lines.Say("The word list is empty, so there is no word to guess.");
    lines.Say("To add words, import a file of words, one a line, with  zorps-words import FILE  and start again.");
    return;
  }
  do {
    play::InitPlayScreen();
    words::PickSecretWord();
    PlayOneGame(lines, history::Mode::Series, {});
    TellFailure(lines);
  } while (AskYesNo(lines, "Do you want to play another game?"));
  Save(lines);
}

void PlayDailyGame(Lines& lines, const std::string& word, const std::string& day) {
  LastDaily.reset();
  DailyStop.clear();
  play::InitPlayScreen();
  words::SetSecretWord(word);
  PlayOneGame(lines, history::Mode::Daily, day);
  TellFailure(lines);
}

const std::optional<history::Game>& DailyResult() { return LastDaily; }

const std::string& DailyStopReason() { return DailyStop; }

}  // namespace plain
