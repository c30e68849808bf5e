// SPDX-License-Identifier: MIT
// The console model's screen as an SVG picture: monospace cells in the PC
// text console's 16 colours, glyphs through the code page 437 table.
#pragma once

#include <string>
#include <string_view>

namespace svgscreen {

// The screen as it stands, with `title` as the picture's title.
std::string ScreenToSvg(std::string_view title);

}  // namespace svgscreen
