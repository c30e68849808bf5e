// SPDX-License-Identifier: MIT
// The main menu and the centring of menu lines.
#pragma once

#include <string_view>

namespace menu {

// The credit line on the menu's second row.
inline constexpr std::string_view kCredit = "by the Zorps team";

void MainMenu();

// Prints text centred between box 9's frame columns on row Top + row.
void PrintCenteredInBox(std::string_view text, int row);

}  // namespace menu
