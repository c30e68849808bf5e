// SPDX-License-Identifier: MIT
// What the terminal must be before the game takes it over, looked at before
// anything is sent: a terminal on both standard streams, and a TERM that
// ncurses knows with cursor addressing. The error texts name what is wrong.
#pragma once

#include <string>

namespace terminal {

// The second line of both messages below: the line mode needs no terminal.
inline constexpr const char* kPlainOffer = "\nTry 'zorps --plain' to play the game as lines of plain text.";
// Both standard streams are a terminal; else false, with `error` set.
bool CheckStreams(std::string& error);
// A string capability of the terminal description in use, or "" when it has
// none. Ss and Se (set and reset the cursor shape) are extended names that
// tmux and xterm-like terminals add.
std::string Capability(const char* name);
// The message for a terminal the game cannot draw on, naming its TERM as
// ShownText shows it.
std::string UnusableTerminal();
// Whether the terminal TERM names can show the screen: one ncurses does not
// know, or one without cursor addressing (TERM=dumb: its description has no
// `cup`), cannot; false with `error` set then. `crashRestore` gets the
// strings that undo the screen's modes: attributes off, the keypad's normal
// mode, the cursor shown, the alternate screen left. When it can, the
// description stays set up for the strings the driver reads, until
// ReleaseTerminalType.
bool CheckTerminalType(std::string& error, std::string& crashRestore);
void ReleaseTerminalType();

}  // namespace terminal
