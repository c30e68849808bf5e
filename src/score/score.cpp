// SPDX-License-Identifier: MIT
#include "score/score.h"

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"

namespace score {
namespace {

// Keeps the current game's score and draws it in its box. InitScore must run first, as it fetches
// the position that ShowScore draws at; AddToScore then updates and redraws.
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
  // ShowScore sets no colour itself, so each caller does before it.
  console::SetColour(colour::Text, colour::Background, colour::Background);
  ShowScore();
}

int Score() { return ScoreValue; }

}  // namespace score
