// SPDX-License-Identifier: MIT
// The Score box (box 4) and the score of the current game (the points are
// the rules' own: rules::PointsForFind).
#pragma once

namespace score {

void InitScore();
void AddToScore(int points);
int Score();

}  // namespace score
