// The 16 colours of the PC text console, and what each means in this game.
// Every colour number of the program comes from here.
#pragma once

namespace colour {

inline constexpr int Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6,
                     LightGrey = 7, DarkGrey = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11,
                     LightRed = 12, LightMagenta = 13, Yellow = 14, White = 15;

inline constexpr int Background = Blue;      // behind everything in menus and play
inline constexpr int Text = White;           // ordinary text and idle frames
inline constexpr int Focus = Red;            // the frame of the box with the focus, a game's end
inline constexpr int Placeholder = LightGrey;  // dashes, and extra occurrences of known letters
inline constexpr int CrossedOff = LightBlue;   // crossed-off and tried letters
inline constexpr int Known = Yellow;           // known letters, the browser's highlighted word

}  // namespace colour
