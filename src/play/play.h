// The play series: games one after another until the player declines another,
// each with its guess loop; the changed word list is saved at the end.
#pragma once

namespace play {

void PlayGame();
void PlayOneGame();
bool AskPlayAgain();

}  // namespace play
