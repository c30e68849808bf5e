// SPDX-License-Identifier: MIT
// The instructions tour: thirteen screens that explain the game, then draw the
// play screen and point out its boxes one by one beside a short explanation.
#pragma once

#include <span>
#include <string_view>

namespace instruct {

// Runs the screens in order; returns after the last one, or at once when the
// player presses Esc at a prompt.
void ShowInstructions();

// Shows the prompt on row 25 and waits for a key; true when it was Esc.
bool PressAnyKeyOrEsc();

inline constexpr std::string_view kPrompt = "Press any key to continue or ESC to stop ==> ";
inline constexpr int kScreens = 13;

// The explanation a screen writes: one line a row from (Row, Col) down, an
// empty line standing for an empty row. A text at column 1 is written line
// by line with PutLine; one further right places every line by itself.
struct ScreenText {
  int Row = 0;
  int Col = 0;
  std::span<const std::string_view> Lines;
};

// The text of screen 1 to 13; screen 2 (the whole play screen) has no lines.
ScreenText TextOf(int screen);

}  // namespace instruct
