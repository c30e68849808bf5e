// SPDX-License-Identifier: MIT
// Start-up: prepares the screen, loads the word list and the box table, runs
// the main menu and leaves the screen light grey on black.
#pragma once

namespace shell {

void RunProgram();
// The same start-up and ending around the day's game instead of the main menu.
void RunDailyGame();

}  // namespace shell
