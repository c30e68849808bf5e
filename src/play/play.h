// SPDX-License-Identifier: MIT
// The play series: games one after another until the player declines another,
// each with its guess loop; the changed word list is saved at the end.
#pragma once

#include <optional>
#include <string>

#include "history/history.h"

namespace play {

void PlayGame();
// Clears the screen and draws every box of a new game, each from its fresh state.
void InitPlayScreen();
// Runs the guess loop of one game and records it in the history as a game
// of `mode`. A game stopped by a signal (console::Interrupted) is recorded as
// given up, with its guesses; a day's game (of the calendar day `day`) is
// recorded from its first guess on, each guess before its count shows, so
// one killed counts as lost with every guess the player saw counted.
void PlayOneGame(history::Mode mode = history::Mode::Series, const std::string& day = {});
bool AskPlayAgain();
// The day's game: one game of `word`, the day's word of `day` (YYYY-MM-DD),
// recorded in the history beside the list (the caller holds the day's lock
// and saves a changed list).
void PlayDailyGame(const std::string& word, const std::string& day);
// The day's game as the last PlayDailyGame recorded its end (given up when
// a signal stopped it); std::nullopt when it made no guess, or its start
// could not be recorded (then it stopped at once, before the first count showed).
const std::optional<history::Game>& DailyResult();
// Why the last day's game stopped before its first count ("" when it did not).
const std::string& DailyStopReason();

}  // namespace play
