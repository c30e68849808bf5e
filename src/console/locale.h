// SPDX-License-Identifier: MIT
// The player's locale, as far as the game's text depends on it.
#pragma once

namespace console {

// Takes the locale of `category` (LC_ALL, LC_CTYPE...) from the environment
// and says whether its characters are UTF-8.
bool TakeLocale(int category);

}  // namespace console
