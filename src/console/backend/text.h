// SPDX-License-Identifier: MIT
// Outside text as a message may show it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace terminal {

// Outside text (an environment variable, an argument) as a message may show
// it: a byte that is not printable ASCII as \xNN, so the message cannot drive
// the terminal it is written to, and text longer than kLongestShown
// characters cut there, with "...".
inline constexpr std::size_t kLongestShown = 100;
std::string ShownText(std::string_view text);

}  // namespace terminal
