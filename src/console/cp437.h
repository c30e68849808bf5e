// SPDX-License-Identifier: MIT
// Code page 437, the character set of the game's screen, and its Unicode glyphs.
#pragma once

namespace console {

// The Unicode character that shows code page 437 code `code`. Codes 0 and 255
// show as a blank.
char32_t ToUnicode(unsigned char code);

// The code page 437 code a typed Unicode character stands for, or -1 when it
// has none. Only printable codes (32 to 126 and 128 to 254) are given back, so
// a typed glyph can never pose as a control key.
int FromUnicode(char32_t ch);

}  // namespace console
