// SPDX-License-Identifier: MIT
// The screen as an SVG picture: colours, glyphs, escaping, frames, cursor.
#include <gtest/gtest.h>

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "screen.h"
#include "svgscreen.h"

namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class SvgScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { StartBlankScreen(); }
};

TEST_F(SvgScreenTest, TextIsEscapedInItsCellsAndColours) {
  console::SetColour(colour::Yellow, colour::Red);
  console::MoveCursor(3, 10, false);
  console::PutText("<&>\"'");
  const std::string svg = svgscreen::ScreenToSvg("A & B");
  EXPECT_NE(svg.find("<title>A &amp; B</title>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<text x=\"90 100 110 120 130\" y=\"55\" fill=\"#FFFF55\">&lt;&amp;&gt;&quot;&apos;</text>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<rect x=\"90\" y=\"40\" width=\"50\" height=\"20\" fill=\"#AA0000\"/>"), std::string::npos)
      << svg;
  // The border colour is the background of the whole picture; cells on it need no rectangle of their own.
  EXPECT_NE(svg.find("<rect width=\"100%\" height=\"100%\" fill=\"#0000AA\"/>"), std::string::npos);
  EXPECT_EQ(Count(svg, "<rect"), 2) << svg;
}

TEST_F(SvgScreenTest, EveryCodeBecomesItsGlyphAndNoControlByteGetsOut) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  for (int row = 0; row < 4; ++row) {
    console::MoveCursor(row + 1, 1, false);
    console::PutText(std::string_view(all).substr(static_cast<std::size_t>(row) * 64, 64));
  }
  const std::string svg = svgscreen::ScreenToSvg("all codes");
  for (unsigned char b : svg) ASSERT_TRUE(b >= 0x20 || b == '\n') << "control byte " << int(b) << " in the picture";
  EXPECT_EQ(Count(svg, "<text"), Count(svg, "</text>"));
  EXPECT_NE(svg.find("\xe2\x98\xba"), std::string::npos) << "code 1 is the smiling face";
  EXPECT_NE(svg.find("\xc3\xa9"), std::string::npos) << "code 130 is e acute";
  EXPECT_NE(svg.find("\xe2\x96\x88"), std::string::npos) << "code 219 is the full block";
  // "<", "&" and ">" each once, escaped.
  EXPECT_EQ(Count(svg, "&lt;") + Count(svg, "&amp;") + Count(svg, "&gt;"), 3);
}

TEST_F(SvgScreenTest, FramesAreLinesAndTheShownCursorIsABlock) {
  boxes::DrawFrameRed(boxes::ScoreBox);
  console::SetColour(colour::Text, colour::Background);
  console::MoveCursor(4, 68, true);
  const std::string svg = svgscreen::ScreenToSvg("frame");
  // No frame glyph comes from the font (U+2550 to U+256C all start E2 95).
  EXPECT_EQ(svg.find("\xe2\x95"), std::string::npos) << svg;
  ASSERT_EQ(Count(svg, "<path"), 1) << svg;
  EXPECT_NE(svg.find("<path fill=\"none\" stroke=\"#AA0000\""), std::string::npos) << svg;
  // The top-left corner of box 4 (row 1, column 65) starts its outer stroke at the cell's bottom.
  EXPECT_NE(svg.find("M643 20L643 8L650 8"), std::string::npos) << svg;
  // A blank cell under the cursor: a block in the cell's text colour (white).
  EXPECT_NE(svg.find("<rect x=\"670\" y=\"60\" width=\"10\" height=\"20\" fill=\"#FFFFFF\"/>"), std::string::npos)
      << svg;
  console::MoveCursor(4, 68, false);
  EXPECT_EQ(Count(svgscreen::ScreenToSvg("frame"), "<rect"), 1);
}

}  // namespace
