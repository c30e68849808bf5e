// SPDX-License-Identifier: MIT
// The message line across the bottom of the screen (box 8) and its stack of
// saved lines.
#pragma once

#include <string>
#include <string_view>

namespace msgbox {

inline constexpr int kStackSlots = 10;

void InitMessageBox();
void ShowMessage(std::string_view text);
void PushMessage();
void PopMessage();

// The line as last shown (77 characters once InitMessageBox has run) and the
// slot the next push writes (1 to 11).
const std::string& MessageLine();
int MessageDepth();

}  // namespace msgbox
