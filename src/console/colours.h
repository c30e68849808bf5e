// SPDX-License-Identifier: MIT
// The 16 colours of the PC text console, and what each means in this game.
// Every colour number of the program comes from here.
#pragma once

namespace colour {

inline constexpr int Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGrey = 7,
                     DarkGrey = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12, LightMagenta = 13,
                     Yellow = 14, White = 15;

inline constexpr int Background = Blue;        // behind everything in menus and play
inline constexpr int Text = White;             // ordinary text and idle frames
inline constexpr int Focus = Red;              // the frame of the box with the focus, a game's end
inline constexpr int Placeholder = LightGrey;  // dashes, and extra occurrences of known letters
inline constexpr int CrossedOff = LightBlue;   // crossed-off and tried letters
inline constexpr int Known = Yellow;           // known letters, the browser's highlighted word

// What a cell means beyond its colours, where two meanings share a colour:
// crossed-off and tried letters are both light blue, and a terminal shows the
// tried ones apart (underlined, or as it can), so the four states of a letter
// (plain, known, crossed off, tried) never look alike. SetColour clears it.
enum class Mark : unsigned char {
  kNone,
  kTried,  // a letter of the Untried Letters box that a guess has used
};

}  // namespace colour
