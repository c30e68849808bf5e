// SPDX-License-Identifier: MIT
// The letter states read on the 256-colour terminals: the palette entries the
// game takes for the PC colours, measured by WCAG contrast on xterm's
// 256-colour values, with the looks each terminal's own description gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "console/colours.h"
#include "console/looks.h"
#include "console/tty/tty.h"

namespace {

using colour::Mark;

// WCAG 2 relative luminance of 0xRRGGBB.
double Luminance(int rgb) {
  const auto channel = [](int v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16 & 0xff) + 0.7152 * channel(rgb >> 8 & 0xff) + 0.0722 * channel(rgb & 0xff);
}

double Contrast(int a, int b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

terminal::Pen On(int fg, const terminal::Abilities& a, Mark mark = Mark::kNone) {
  return terminal::LookOf(fg, colour::Background, mark, a);
}

// The abilities the description of `term` gives, as the driver reads them.
terminal::Abilities AbilitiesOf(const char* term) {
  unsetenv("NO_COLOR");
  const terminal::Terminfo description(term);
  if (description.Empty()) return {};
  return terminal::ReadAbilities(description);
}

}  // namespace

TEST(Contrast, LetterStatesReadOnTheUsual256ColourTerminals) {
  for (const char* term : {"xterm-256color", "tmux-256color", "screen-256color"}) {
    SCOPED_TRACE(term);
    const terminal::Abilities a = AbilitiesOf(term);
    ASSERT_EQ(a.colours, terminal::kPaletteColours);
    const auto rgb = terminal::XtermRgb;
    const terminal::Pen plain = On(colour::Text, a), known = On(colour::Known, a), crossed = On(colour::CrossedOff, a),
                        tried = On(colour::CrossedOff, a, Mark::kTried), extra = On(colour::Placeholder, a);
    EXPECT_GE(Contrast(rgb(crossed.fg), rgb(crossed.bg)), 3.0);
    EXPECT_GE(Contrast(rgb(tried.fg), rgb(tried.bg)), 3.0);
    EXPECT_GE(Contrast(rgb(plain.fg), rgb(plain.bg)), 4.5);
    EXPECT_GE(Contrast(rgb(known.fg), rgb(known.bg)), 4.5);
    EXPECT_GE(Contrast(rgb(extra.fg), rgb(plain.fg)), 2.0);
    // Crossed-off and tried letters still differ: by an attribute.
    EXPECT_NE(crossed, tried);
  }
}

// The colours stay the ones the game names: blue is a blue, light blue a
// lighter blue, light grey a grey between dark grey and white.
TEST(Contrast, ThePaletteKeepsThePcColours) {
  const auto rgb = [](int pc) { return terminal::XtermRgb(terminal::kPaletteOfPc[pc]); };
  const auto blueMost = [](int v) { return (v & 0xff) > (v >> 16 & 0xff) && (v & 0xff) > (v >> 8 & 0xff); };
  EXPECT_TRUE(blueMost(rgb(colour::Blue)));
  EXPECT_TRUE(blueMost(rgb(colour::LightBlue)));
  EXPECT_GT(Luminance(rgb(colour::LightBlue)), Luminance(rgb(colour::Blue)));
  const int grey = rgb(colour::LightGrey);
  EXPECT_TRUE((grey >> 16 & 0xff) == (grey & 0xff) && (grey >> 8 & 0xff) == (grey & 0xff));
  EXPECT_GT(Luminance(grey), Luminance(rgb(colour::DarkGrey)));
  EXPECT_LT(Luminance(grey), Luminance(rgb(colour::White)));
  // The known letters are yellow: red and green high, blue lower.
  const int yellow = rgb(colour::Known);
  EXPECT_GT(yellow >> 16 & 0xff, yellow & 0xff);
  EXPECT_GT(yellow >> 8 & 0xff, yellow & 0xff);
}

// xterm's table: the cube and the grey ramp at their known points.
TEST(Contrast, XtermsTable) {
  EXPECT_EQ(terminal::XtermRgb(4), 0x0000ee);
  EXPECT_EQ(terminal::XtermRgb(16), 0x000000);
  EXPECT_EQ(terminal::XtermRgb(19), 0x0000af);
  EXPECT_EQ(terminal::XtermRgb(69), 0x5f87ff);
  EXPECT_EQ(terminal::XtermRgb(231), 0xffffff);
  EXPECT_EQ(terminal::XtermRgb(232), 0x080808);
  EXPECT_EQ(terminal::XtermRgb(255), 0xeeeeee);
}

// A direct-colour terminal gets the same colours as RGB values.
TEST(Contrast, DirectColourTakesThePalettesRgbValues) {
  const terminal::Abilities a = AbilitiesOf("xterm-direct");
  if (a.colours == 0) GTEST_SKIP() << "no xterm-direct description here (Debian package ncurses-term)";
  EXPECT_EQ(a.colours, terminal::kDirectColours);
  EXPECT_EQ(On(colour::CrossedOff, a).fg, 0x5f87ff);
  EXPECT_EQ(On(colour::CrossedOff, a).bg, 0x0000af);
}

// On 16 and 8 colours the player's own palette rules: the terminal's
// numbered colours, as before.
TEST(Contrast, SixteenAndEightColoursKeepTheTerminalsOwnColours) {
  terminal::Abilities sixteen;
  sixteen.colours = terminal::kSixteenColours;
  EXPECT_EQ(On(colour::CrossedOff, sixteen).fg, terminal::ansi::kBlue + 8);
  EXPECT_EQ(On(colour::CrossedOff, sixteen).bg, terminal::ansi::kBlue);
  terminal::Abilities direct;
  direct.colours = terminal::kDirectColours;
  EXPECT_EQ(On(colour::CrossedOff, direct).fg, terminal::XtermRgb(terminal::kPaletteOfPc[colour::LightBlue]));
}
