// SPDX-License-Identifier: MIT
// The code page 437 characters the game draws with, by what they draw.
#pragma once

namespace glyph {

inline constexpr char FrameTopLeft = static_cast<char>(201);      // ╔
inline constexpr char FrameTopRight = static_cast<char>(187);     // ╗
inline constexpr char FrameBottomLeft = static_cast<char>(200);   // ╚
inline constexpr char FrameBottomRight = static_cast<char>(188);  // ╝
inline constexpr char FrameVertical = static_cast<char>(186);     // ║
inline constexpr char FrameHorizontal = static_cast<char>(205);   // ═
inline constexpr char MarkLeft = static_cast<char>(175);          // » before a highlighted word
inline constexpr char MarkRight = static_cast<char>(174);         // « after it
inline constexpr char Deleted = static_cast<char>(255);           // fills a deleted word
inline constexpr char FullBlock = static_cast<char>(219);         // █ a chart's bar
inline constexpr char LeftHalfBlock = static_cast<char>(221);     // ▌ half a cell of a bar

}  // namespace glyph
