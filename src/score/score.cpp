// SPDX-License-Identifier: MIT
#include "score/score.h"

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"

namespace score {
namespace {

// The points on offer for finding the word with each guess, the first one first.
constexpr int PointsTable[kMaxGuesses] = {100, 95, 90, 85, 80, 75, 70, 65, 60, 55,
                                          50,  45, 40, 40, 40, 40, 35, 35, 35, 35};

boxes::BoxRect ScoreRect;
int ScoreValue = 0;

void ShowScore() {
  console::MoveCursor(ScoreRect.Top + 3, ScoreRect.Left + 3, false);
  console::PutNumberField("###", ScoreValue);
}

}  // namespace

void InitScore() {
  ScoreRect = boxes::GetBoxRect(boxes::ScoreBox);
  ScoreValue = 0;
  boxes::DrawFrameWhite(boxes::ScoreBox);
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::MoveCursor(ScoreRect.Top + 1, ScoreRect.Left + 2, false);
  console::PutText("Score");
  ShowScore();
}

void AddToScore(int points) {
  ScoreValue += points;
  console::SetColour(colour::Text, colour::Background, colour::Background);
  ShowScore();
}

int PointsFor(int n) { return PointsTable[n - 1]; }
int Score() { return ScoreValue; }

}  // namespace score
