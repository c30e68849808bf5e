// The program shell: start-up, the play series and the guess loop.
#pragma once

namespace shell {

// The start-up sequence: prepares the screen, loads the word list and the box
// table, runs the main menu and leaves the screen light grey on black.
void RunProgram();

void PlayGame();
void PlayOneGame();
bool AskPlayAgain();

}  // namespace shell
