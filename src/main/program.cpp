// SPDX-License-Identifier: MIT
#include "main/program.h"

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "install/install.h"
#include "menu/menu.h"
#include "play/play.h"
#include "words/words.h"

namespace shell {

void LoadUpToDateList() {
  // The launcher names the bundled list it was installed with: the list is
  // first brought up to date with it (a failure leaves the list as it was,
  // and is no reason not to play); the load tells what changed.
  words::BundledUpdate update;
  if (const std::string bundled = install::NamedBundledList(); !bundled.empty())
    update = words::UpdateFromBundled(bundled);
  words::LoadWordList(update);
}

namespace {

// Start-up around `activity`: the main menu, or the day's game.
template <typename Activity>
void Run(Activity activity) {
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  LoadUpToDateList();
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
