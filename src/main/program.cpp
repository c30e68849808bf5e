// SPDX-License-Identifier: MIT
#include "main/program.h"

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "menu/menu.h"
#include "play/play.h"
#include "words/words.h"

namespace shell {

namespace {

// Start-up around `activity`: the main menu, or the day's game.
template <typename Activity>
void Run(Activity activity) {
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  words::LoadWordList();
  boxes::LoadBoxTable();
  activity();
  // A save that failed (a full disk, a lock kept by a stopped program) left
  // the list changed: one more try before its words are gone, told again if
  // it fails.
  words::SaveWordList();
  console::SetColour(colour::LightGrey, colour::Black);
  console::ClearScreen();
}

}  // namespace

void RunProgram() { Run(menu::MainMenu); }

void RunDailyGame(const std::string& word, const std::string& day) {
  Run([&word, &day] { play::PlayDailyGame(word, day); });
}

}  // namespace shell
