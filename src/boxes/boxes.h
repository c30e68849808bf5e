// SPDX-License-Identifier: MIT
// The table of the eleven screen boxes, their double-line frames, text
// centred in a box, and the two menus drawn and read that way.
#pragma once

#include <span>
#include <string_view>

namespace boxes {

struct BoxRect {
  int Top = 0;
  int Bottom = 0;
  int Left = 0;
  int Right = 0;
};

inline constexpr int GuessListBox = 1, YourGuessBox = 2, KnownLettersBox = 3, ScoreBox = 4, PossibleLettersBox = 5,
                     UntriedLettersBox = 6, NotesBox = 7, MessageBox = 8, MainMenuBox = 9, WordMenuBox = 10,
                     PlayAgainBox = 11;

void LoadBoxTable();
BoxRect GetBoxRect(int n);
void DrawFrame(int n, int frameColour);
void DrawFrameRed(int n);
void DrawFrameWhite(int n);

// Half of `twice`, taken to the nearest integer with an exact half going to
// the even neighbour: the centring rule of menu lines and messages.
int HalfToEven(int twice);

// Prints text centred between the box's frame columns on row Top + row (the
// main menu uses box 9, the word list menu box 10, each on its own copy).
void PrintCentered(const BoxRect& box, std::string_view text, int row);

// One line of a menu: its text and its row offset from the box's Top.
struct MenuLine {
  std::string_view Text;
  int Row = 0;
};
// Shows a menu and reads the choice, the same for both menus: clears the
// screen in bright white on blue, draws box n's white frame, prints each line
// centred in `box` (the menu's own copy of box n), then waits for a character
// from first to last and returns it.
char ShowMenu(int n, const BoxRect& box, std::span<const MenuLine> lines, char first, char last);

}  // namespace boxes
