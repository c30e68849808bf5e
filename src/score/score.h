// SPDX-License-Identifier: MIT
// The Score box (box 4), the score of the current game and the points table.
#pragma once

namespace score {

inline constexpr int kMaxGuesses = 20;

void InitScore();
void AddToScore(int points);
// Points for guessing the word with guess number n (1 to 20).
int PointsFor(int n);
int Score();

}  // namespace score
