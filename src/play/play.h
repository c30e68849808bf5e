// The play series: games one after another until the player declines another,
// each with its guess loop; the changed word list is saved at the end.
#pragma once

namespace play {

void PlayGame();
// Clears the screen and draws every box of a new game, each from its fresh state.
void InitPlayScreen();
void PlayOneGame();
bool AskPlayAgain();

}  // namespace play
