// SPDX-License-Identifier: MIT
// The play series: games one after another until the player declines another,
// each with its guess loop; the changed word list is saved at the end.
#pragma once

#include "history/history.h"

namespace play {

void PlayGame();
// Clears the screen and draws every box of a new game, each from its fresh state.
void InitPlayScreen();
// Runs the guess loop of one game and records it in the history as a game of `mode`.
void PlayOneGame(history::Mode mode = history::Mode::Series);
bool AskPlayAgain();
// The day's game: one game of the day's word (the caller saves a changed list).
void PlayDailyGame();

}  // namespace play
