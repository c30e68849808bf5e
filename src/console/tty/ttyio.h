// SPDX-License-Identifier: MIT
// The terminal's two descriptors as the driver uses them: the game's modes
// set on the keyboard's, every update goes out in one write, and keyboard
// bytes come in as they arrive, a signal ending the wait.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

#include "console/backend/backend.h"

namespace terminal {

// Sets the game's modes on the keyboard's terminal, the ones it had put in
// `shell`: keys come one at a time and unechoed; Ctrl+C, Ctrl+\ and Ctrl+Z
// still raise their signals, and Enter arrives as the CR it sends. False,
// with `error` set, when they cannot be read or set.
bool SetGameModes(termios& shell, std::string& error);

// Sends `bytes` to the terminal in one write (more only when the terminal
// takes less at once). A terminal that takes nothing now (a non-blocking
// descriptor, output stopped with Ctrl+S) is waited for, and the rest goes
// out when it takes more; a signal that ends the game, caught meanwhile,
// ends the wait. False when not everything went out. A terminal gone away is
// found by the next read.
bool SendToTerminal(std::string_view bytes);

// Waits up to `ms` (-1: for ever) for keyboard bytes or a signal, and adds
// the bytes that came to `into`.
Arrived ReadKeyboardBytes(int ms, std::string& into);

// The size request a terminal too small to play in got: the size it had and
// the one the game asked for.
struct SizeRequest {
  int oldRows = 0, oldCols = 0;
  int askedRows = 0, askedCols = 0;
  bool sent = false;
};

// Asks a terminal too small to play in (under 80 x 24) to grow to at least
// the whole screen (80 x 25), keeping a size it already has beyond that (the
// xterm window-size request; many terminals honour it, the rest ignore it),
// and remembers the old size to ask for again at the end. A terminal one row
// short plays as it is and is asked nothing.
SizeRequest AskForGameSize(const GameSize& game);
// Asks for the old size again at the end, while the window still has the
// size the game asked for.
void UndoSizeRequest(SizeRequest& request);

}  // namespace terminal
