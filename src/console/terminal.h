// The terminal driver: mirrors the console model onto a real terminal with
// ncurses and feeds the console its keys. Nothing here runs until Open.
#pragma once

#include <string>

namespace terminal {

// Takes over the terminal (alternate screen, no echo, keys unbuffered).
// Returns false, with a message for standard error in `error`, when standard
// input and output are not a usable terminal.
bool Open(std::string& error);

// Gives the terminal back as it was: colours, cursor, echo, line mode.
// Safe to call more than once, and when Open was never called.
void Close();

// Turns what ncurses read into the game's key: "" for nothing the game uses,
// one character, or "\0" + scan code. `code` is a character when `isKeyCode`
// is false (Unicode), otherwise an ncurses KEY_ code.
std::string MapKey(int code, bool isKeyCode);

}  // namespace terminal
