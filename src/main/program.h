// Start-up: prepares the screen, loads the word list and the box table, runs
// the main menu and leaves the screen light grey on black.
#pragma once

namespace shell {

void RunProgram();

}  // namespace shell
