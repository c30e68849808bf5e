// SPDX-License-Identifier: MIT
// Start-up: prepares the screen, loads the word list and the box table, runs
// the main menu and leaves the screen light grey on black.
#pragma once

#include <string>

namespace shell {

void RunProgram();
// The same start-up and ending around the day's game (of `word`, on the
// calendar day `day`) instead of the main menu.
void RunDailyGame(const std::string& word, const std::string& day);
// The start's load of the word list: first brought up to date with the
// bundled list the launcher names (install::NamedBundledList), then loaded,
// showing the progress row and what the bundled list changed.
void LoadUpToDateList();

}  // namespace shell
