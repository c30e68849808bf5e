// SPDX-License-Identifier: MIT
#include "console/backend/text.h"

#include <cstdio>
#include <string>

namespace terminal {

std::string ShownText(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    // Checked before each byte, so an escape begun at 99 characters ends at 103, before any dots.
    if (shown.size() >= kLongestShown) {
      shown += "...";
      break;
    }
    const auto byte = static_cast<unsigned char>(c);
    // A backslash becomes \x5c, so a literal \x1b in the text cannot pass for an escaped byte.
    if (byte >= ' ' && byte <= '~' && byte != '\\') {
      shown += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      shown += hex;
    }
  }
  return shown;
}

}  // namespace terminal
