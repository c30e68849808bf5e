// SPDX-License-Identifier: MIT
// Start-up of the line mode (zorps --plain): the signals that end the game
// caught on the tty's wake pipe, then the series or the day's game as lines
// on standard input and output.
#pragma once

#include <string>

namespace shell {

// Throw std::runtime_error when the signals cannot be caught.
void RunPlainSeries();
void RunPlainDaily(const std::string& word, const std::string& day);

}  // namespace shell
