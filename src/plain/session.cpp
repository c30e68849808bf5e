// SPDX-License-Identifier: MIT
// The line mode's start-up and its surroundings: the signals, a console
// that never waits for a key, the word list loaded with its messages said.
#include <string>

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "plain/plain.h"
#include "words/words.h"

namespace plain {

namespace {

// The console's keyboard in the line mode: a wait for a key (after a notice
// of the load, "Press a key.") goes on at once, since the notice has been
// said as a line; a signal caught ends the game as in the screen game.
struct NoWaits : console::Driver {
  std::string ReadKey(bool wait) override { return wait ? std::string(1, console::kEnter) : std::string(); }
  void Bell() override {}
  void StopIfInterrupted() override { stops.Check(); }
  Stops stops;
};
NoWaits Keyboard;

// The screen's prompt after a notice of the load, which the line mode does
// not wait on: it is not said.
constexpr const char* kPressAKey = "Press a key.";

// Says the text the screen holds, a line for each row with any, then clears it.
void SayScreen(Lines& lines) {
  for (int row = 1; row <= console::kRows; ++row) {
    std::string text = console::TextAt(row, 1, console::kCols);
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (text != kPressAKey) lines.Say(Shown(text));
  }
  console::ClearScreen();
}

// The screen game's start-up: the list loaded (its progress and notices
// said), the box table set up.
void Start(Lines& lines) {
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  // A list that cannot be read throws words::ReadFailure; the caller says
  // its two lines, as it does after the screen game.
  words::LoadWordList();
  SayScreen(lines);
  boxes::LoadBoxTable();
}

}  // namespace

Session::Session(const Stops& stops) {
  Keyboard.stops = stops;
  console::SetDriver(&Keyboard);
}

Session::~Session() {
  console::SetDriver(nullptr);
  Keyboard.stops = {};
}

void RunSeries(Lines& lines) {
  Start(lines);
  PlaySeries(lines);
}

void RunDaily(Lines& lines, const std::string& word, const std::string& day) {
  Start(lines);
  PlayDailyGame(lines, word, day);
  if (const std::string err = words::SaveWordListQuietly(); !err.empty()) lines.Say(Shown(err));
}

}  // namespace plain
