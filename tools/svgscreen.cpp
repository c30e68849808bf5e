// SPDX-License-Identifier: MIT
#include "svgscreen.h"

#include <vector>

#include "console/colours.h"
#include "console/console.h"
#include "console/cp437.h"

namespace svgscreen {
namespace {

// The PC text console's 16 colours.
constexpr int kColours = 16;
const char* const kPalette[kColours] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA",  // black, blue, green, cyan
    "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",  // red, magenta, brown, light grey
    "#555555", "#5555FF", "#55FF55", "#55FFFF",  // dark grey, light blue, light green, light cyan
    "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",  // light red, light magenta, yellow, white
};
static_assert(colour::White == kColours - 1 && colour::Black == 0, "the palette is indexed by the PC colour numbers");

// The colour number of a cell's or the border's colour: its low four bits.
int ColourOf(int attribute) { return attribute & (kColours - 1); }
const char* Paint(int attribute) { return kPalette[ColourOf(attribute)]; }

// Cell geometry in pixels, and where a glyph's baseline sits in its cell.
constexpr int kCellWidth = 10, kCellHeight = 20, kBaseline = 15, kFontSize = 17;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One cell's glyph as XML text.
void AppendGlyph(std::string& out, unsigned char code) {
  const char32_t c = console::ToUnicode(code);
  switch (c) {
    case U'&': out += "&amp;"; break;
    case U'<': out += "&lt;"; break;
    case U'>': out += "&gt;"; break;
    case U'"': out += "&quot;"; break;
    case U'\'': out += "&apos;"; break;
    default:
      // XML cannot carry control characters; the table gives none, but a
      // picture must stay well-formed whatever it holds.
      AppendUtf8(out, c < 0x20 || (c >= 0x7F && c < 0xA0) ? U'\uFFFD' : c);
  }
}

std::string EscapeText(std::string_view text) {
  std::string out;
  for (char ch : text) {
    if (ch == '&')
      out += "&amp;";
    else if (ch == '<')
      out += "&lt;";
    else if (ch == '>')
      out += "&gt;";
    else
      out += ch;
  }
  return out;
}

bool IsBlank(unsigned char code) { return console::ToUnicode(code) == U' '; }

// The double-line frame glyphs are drawn as lines rather than taken from a
// font, so frames join up whatever font shows the picture. Each is a list of
// polylines in a cell's own coordinates: the two strokes of the double line
// lie kGap pixels either side of the cell's centre.
constexpr int kGap = 2, kMidX = kCellWidth / 2, kMidY = kCellHeight / 2;
struct Point {
  int x, y;
};
using Strokes = std::vector<std::vector<Point>>;

const Strokes* FrameStrokes(char32_t glyph) {
  constexpr int w = kCellWidth, h = kCellHeight, l = kMidX - kGap, r = kMidX + kGap, t = kMidY - kGap, b = kMidY + kGap;
  static const Strokes horizontal = {{{0, t}, {w, t}}, {{0, b}, {w, b}}};
  static const Strokes vertical = {{{l, 0}, {l, h}}, {{r, 0}, {r, h}}};
  static const Strokes downRight = {{{l, h}, {l, t}, {w, t}}, {{r, h}, {r, b}, {w, b}}};
  static const Strokes downLeft = {{{0, t}, {r, t}, {r, h}}, {{0, b}, {l, b}, {l, h}}};
  static const Strokes upRight = {{{l, 0}, {l, b}, {w, b}}, {{r, 0}, {r, t}, {w, t}}};
  static const Strokes upLeft = {{{r, 0}, {r, b}, {0, b}}, {{l, 0}, {l, t}, {0, t}}};
  switch (glyph) {
    case U'\u2550': return &horizontal;  // ═
    case U'\u2551': return &vertical;    // ║
    case U'\u2554': return &downRight;   // ╔
    case U'\u2557': return &downLeft;    // ╗
    case U'\u255A': return &upRight;     // ╚
    case U'\u255D': return &upLeft;      // ╝
    default: return nullptr;
  }
}

void AppendRect(std::string& svg, int x, int y, int width, int height, const char* fill) {
  svg += "<rect x=\"";
  svg += std::to_string(x);
  svg += "\" y=\"";
  svg += std::to_string(y);
  svg += "\" width=\"";
  svg += std::to_string(width);
  svg += "\" height=\"";
  svg += std::to_string(height);
  svg += "\" fill=\"";
  svg += fill;
  svg += "\"/>\n";
}

int Left(int col) { return (col - 1) * kCellWidth; }
int Top(int row) { return (row - 1) * kCellHeight; }

// One rectangle per run of cells whose background is not the border's.
void AppendBackgrounds(std::string& svg, int border) {
  for (int row = 1; row <= console::kRows; ++row) {
    for (int col = 1; col <= console::kCols;) {
      const int bg = ColourOf(console::CellAt(row, col).bg);
      int end = col;
      while (end <= console::kCols && ColourOf(console::CellAt(row, end).bg) == bg) ++end;
      if (bg != border) AppendRect(svg, Left(col), Top(row), (end - col) * kCellWidth, kCellHeight, Paint(bg));
      col = end;
    }
  }
}

// Adds the strokes of a frame glyph at (row, col) to `path`, path data.
void AppendStrokes(std::string& path, const Strokes& strokes, int row, int col) {
  for (const auto& line : strokes) {
    char op = 'M';
    for (const Point& p : line) {
      path += op;
      path += std::to_string(Left(col) + p.x);
      path += ' ';
      path += std::to_string(Top(row) + p.y);
      op = 'L';
    }
  }
}

// The glyphs of `row` as texts, one per run of the same foreground; the
// frame glyphs go to `frames`, by colour.
void AppendRow(std::string& svg, int row, std::string (&frames)[kColours]) {
  for (int col = 1; col <= console::kCols;) {
    const console::Cell first = console::CellAt(row, col);
    const int fg = ColourOf(first.fg);
    if (const Strokes* strokes = FrameStrokes(console::ToUnicode(first.ch))) {
      AppendStrokes(frames[fg], *strokes, row, col);
      ++col;
      continue;
    }
    if (IsBlank(first.ch)) {
      ++col;
      continue;
    }
    std::string xs, text;
    int end = col;
    for (; end <= console::kCols; ++end) {
      const console::Cell c = console::CellAt(row, end);
      if (IsBlank(c.ch) || ColourOf(c.fg) != fg || FrameStrokes(console::ToUnicode(c.ch))) break;
      if (!xs.empty()) xs += ' ';
      xs += std::to_string(Left(end));
      AppendGlyph(text, c.ch);
    }
    svg += "<text x=\"";
    svg += xs;
    svg += "\" y=\"";
    svg += std::to_string(Top(row) + kBaseline);
    svg += "\" fill=\"";
    svg += Paint(fg);
    svg += "\">";
    svg += text;
    svg += "</text>\n";
    col = end;
  }
}

}  // namespace

// The model's screen as SVG: the border colour behind everything, one
// rectangle per run of cells with another background, one text per run of
// glyphs with the same foreground (each glyph placed at its own cell, so the
// columns line up whatever monospace font draws them), one path per colour
// for the frames, and a shown cursor as a block in its cell's text colour.
std::string ScreenToSvg(std::string_view title) {
  const std::string width = std::to_string(console::kCols * kCellWidth);
  const std::string height = std::to_string(console::kRows * kCellHeight);
  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height + "\" viewBox=\"0 0 " +
         width + " " + height + "\" font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"" +
         std::to_string(kFontSize) + "\">\n";
  svg += "<title>" + EscapeText(title) + "</title>\n";
  const int border = ColourOf(console::Border());
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"" + std::string(Paint(border)) + "\"/>\n";
  AppendBackgrounds(svg, border);
  std::string frames[kColours];  // path data of the frame strokes, by colour
  for (int row = 1; row <= console::kRows; ++row) AppendRow(svg, row, frames);
  for (int c = 0; c < kColours; ++c)
    if (!frames[c].empty())
      svg +=
          "<path fill=\"none\" stroke=\"" + std::string(Paint(c)) + "\" stroke-width=\"2\" d=\"" + frames[c] + "\"/>\n";
  if (console::CursorVisible() && console::CursorCol() <= console::kCols) {
    const console::Cell c = console::CellAt(console::CursorRow(), console::CursorCol());
    AppendRect(svg, Left(console::CursorCol()), Top(console::CursorRow()), kCellWidth, kCellHeight, Paint(c.fg));
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace svgscreen
