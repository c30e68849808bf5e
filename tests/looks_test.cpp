// SPDX-License-Identifier: MIT
// How the driver shows the game's colours on each kind of terminal: every
// meaning a colour carries keeps a look of its own, chosen from the
// attributes the terminal has.
#include <gtest/gtest.h>

#include <bitset>
#include <string>
#include <vector>

#include "console/colours.h"
#include "console/looks.h"

namespace {

using colour::Mark;
using terminal::Abilities;
using Look = terminal::Pen;

Look On(int fg, const Abilities& a, Mark mark = Mark::kNone) {
  return terminal::LookOf(fg, colour::Background, mark, a);
}

struct States {
  Look plain, known, crossedOff, tried, extra;
};
States LettersOn(const Abilities& a) {
  return {On(colour::Text, a), On(colour::Known, a), On(colour::CrossedOff, a), On(colour::CrossedOff, a, Mark::kTried),
          On(colour::Placeholder, a)};
}

std::string Describe(const Abilities& a) {
  return "colours " + std::to_string(a.colours) + ", attributes " + std::bitset<5>(a.attributes).to_string() +
         ", with colour " + std::bitset<5>(a.withColour).to_string();
}

// No two of `looks` alike.
bool PairwiseDifferent(const std::vector<Look>& looks) {
  for (std::size_t i = 0; i < looks.size(); ++i)
    for (std::size_t j = i + 1; j < looks.size(); ++j)
      if (looks[i] == looks[j]) return false;
  return true;
}

}  // namespace

// Every terminal there can be, by the attributes it has: the four states of a
// letter differ whenever the attributes are enough to tell them apart, and the
// extra occurrence of a known letter too.
TEST(Looks, EveryTerminalKeepsTheLetterStatesApartAsFarAsItsAttributesAllow) {
  for (int colours : {0, 8, 16})
    for (unsigned has = 0; has <= terminal::kEveryAttribute; ++has)
      for (unsigned notWithColour : {0u, terminal::kUnderline | terminal::kDim}) {  // the Linux console's ncv
        const Abilities a{colours, has, has & ~notWithColour};
        const States l = LettersOn(a);
        const std::size_t count = std::bitset<8>(has).count();
        SCOPED_TRACE(Describe(a));
        if (colours > 0) {
          EXPECT_TRUE(PairwiseDifferent({l.plain, l.known, l.crossedOff, l.extra}));
          // Tried letters need one attribute that goes with colour beyond the look of light blue.
          if ((a.withColour & ~l.crossedOff.attributes) != 0) {
            EXPECT_TRUE(PairwiseDifferent({l.plain, l.known, l.crossedOff, l.tried}));
          }
          EXPECT_NE(On(colour::Focus, a), On(colour::Text, a));
        } else {
          // 2 attributes give 3 looks besides plain: enough for the four states; 3 give room for the extra.
          if (count >= 2) { EXPECT_TRUE(PairwiseDifferent({l.plain, l.known, l.crossedOff, l.tried})); }
          if (count >= 3) { EXPECT_TRUE(PairwiseDifferent({l.plain, l.known, l.crossedOff, l.tried, l.extra})); }
          if (count >= 1) { EXPECT_NE(On(colour::Focus, a), On(colour::Text, a)); }
          // Only the attributes the terminal has.
          for (const Look& look : {l.plain, l.known, l.crossedOff, l.tried, l.extra})
            EXPECT_EQ(look.attributes & ~has, 0u);
          EXPECT_EQ(l.plain, Look{});
        }
      }
}

// The looks chosen for the usual kinds of terminal.
TEST(Looks, TheUsualTerminalsGetTheirOwnAttributes) {
  using namespace terminal;
  const unsigned all = kBold | kDim | kUnderline | kReverse | kItalic;
  const unsigned vt100 = kBold | kUnderline | kReverse;  // no dim, no italics (xterm-mono too)
  struct Case {
    const char* name;
    Abilities a;
    unsigned known, crossedOff, tried, extra, focus;
  } cases[] = {
      {"no colour, with dim (NO_COLOR on xterm)",
       {0, all, all},
       kBold | kUnderline,
       kDim,
       kDim | kUnderline,
       kItalic,
       kReverse},
      {"no colour, no italics (NO_COLOR on linux)",
       {0, all & ~kItalic, all},
       kBold | kUnderline,
       kDim,
       kDim | kUnderline,
       kUnderline,
       kReverse},
      {"no colour, no dim (vt100, xterm-mono)",
       {0, vt100, vt100},
       kBold | kUnderline,
       kReverse,
       kReverse | kUnderline,
       kUnderline,
       kReverse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(On(colour::Known, c.a).attributes, c.known);
    EXPECT_EQ(On(colour::CrossedOff, c.a).attributes, c.crossedOff);
    EXPECT_EQ(On(colour::CrossedOff, c.a, colour::Mark::kTried).attributes, c.tried);
    EXPECT_EQ(On(colour::Placeholder, c.a).attributes, c.extra);
    EXPECT_EQ(On(colour::Focus, c.a).attributes, c.focus);
    EXPECT_EQ(On(colour::Text, c.a), Look{});
  }
}

TEST(Looks, WithColoursTriedLettersAreLightBlueWithOneAttributeMore) {
  using namespace terminal;
  const unsigned all = kBold | kDim | kUnderline | kReverse | kItalic;
  // 16 colours: light blue (bright blue) on blue, underlined when tried.
  constexpr short kBright = 8;
  const Abilities sixteen{16, all, all};
  EXPECT_EQ(On(colour::CrossedOff, sixteen), (Look{terminal::ansi::kBlue + kBright, terminal::ansi::kBlue, 0}));
  EXPECT_EQ(On(colour::CrossedOff, sixteen, Mark::kTried),
            (Look{terminal::ansi::kBlue + kBright, terminal::ansi::kBlue, kUnderline}));
  EXPECT_EQ(On(colour::Known, sixteen), (Look{terminal::ansi::kYellow + kBright, terminal::ansi::kBlue, 0}));
  // 8 colours: the cyan stand-in in bold; the Linux console cannot underline
  // in colour, so there the tried letters are in reverse video.
  const Abilities xterm{8, all, all};
  const Abilities linuxConsole{8, all & ~kItalic, kBold | kReverse};
  EXPECT_EQ(On(colour::CrossedOff, xterm), (Look{terminal::ansi::kCyan, terminal::ansi::kBlue, kBold}));
  EXPECT_EQ(On(colour::CrossedOff, xterm, Mark::kTried),
            (Look{terminal::ansi::kCyan, terminal::ansi::kBlue, kBold | kUnderline}));
  EXPECT_EQ(On(colour::CrossedOff, linuxConsole, Mark::kTried),
            (Look{terminal::ansi::kCyan, terminal::ansi::kBlue, kBold | kReverse}));
  // The mark means something on light blue only.
  EXPECT_EQ(On(colour::Text, xterm, Mark::kTried), On(colour::Text, xterm));
  EXPECT_EQ(On(colour::Text, Abilities{0, all, all}, Mark::kTried), Look{});
}

TEST(EightColours, NoForegroundFallsOnItsOwnBackground) {
  const short curses[8] = {terminal::ansi::kBlack,  terminal::ansi::kBlue, terminal::ansi::kGreen,
                           terminal::ansi::kCyan,   terminal::ansi::kRed,  terminal::ansi::kMagenta,
                           terminal::ansi::kYellow, terminal::ansi::kWhite};
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg)
      if (fg != bg) { EXPECT_NE(terminal::OnEightColours(fg, bg).colour, curses[bg]) << fg << " on " << bg; }
  // Light blue on blue becomes cyan; elsewhere it stays bold blue.
  EXPECT_EQ(terminal::OnEightColours(colour::LightBlue, colour::Blue).colour, terminal::ansi::kCyan);
  EXPECT_EQ(terminal::OnEightColours(colour::LightBlue, colour::Black).colour, terminal::ansi::kBlue);
  EXPECT_TRUE(terminal::OnEightColours(colour::LightBlue, colour::Black).bold);
  EXPECT_EQ(terminal::OnEightColours(colour::White, colour::Blue).colour, terminal::ansi::kWhite);
  EXPECT_TRUE(terminal::OnEightColours(colour::White, colour::Blue).bold);
}

TEST(EightColours, TheGamesColoursOnBlueStayDistinct) {
  const int used[] = {colour::Black, colour::Red, colour::LightGrey, colour::LightBlue, colour::Yellow, colour::White};
  for (int a : used)
    for (int b : used) {
      if (a >= b) continue;
      const terminal::EightColour x = terminal::OnEightColours(a, colour::Blue);
      const terminal::EightColour y = terminal::OnEightColours(b, colour::Blue);
      EXPECT_FALSE(x.colour == y.colour && x.bold == y.bold) << a << " and " << b << " look alike on blue";
    }
}

// On a terminal without colours the focus frame and the crossed-off letters
// are in reverse video (and tried ones underlined too): on a blank that would
// paint a bar of nothing, so a blank (a space, code 0 or 255) keeps only its
// colours, while a letter in the same colours keeps its attributes.
TEST(Looks, BlanksOnAMonoTerminalLoseReverseAndUnderline) {
  using namespace terminal;
  const unsigned vt100 = kBold | kUnderline | kReverse;
  SetUpColours(Abilities{0, vt100, vt100});
  for (const colour::Mark mark : {colour::Mark::kNone, colour::Mark::kTried}) {
    for (const int fg : {colour::Focus, colour::CrossedOff}) {
      SCOPED_TRACE(fg);
      const unsigned wanted = On(fg, Abilities{0, vt100, vt100}, mark).attributes;
      ASSERT_NE(wanted & (kReverse | kUnderline), 0u);
      for (const unsigned char blank :
           {static_cast<unsigned char>(' '), static_cast<unsigned char>(0), static_cast<unsigned char>(255)}) {
        const TermCell shown = Shown(console::Cell{blank, fg, colour::Blue, mark}, true);
        EXPECT_EQ(shown.pen.attributes & (kReverse | kUnderline), 0u) << int{blank};
      }
      EXPECT_EQ(Shown(console::Cell{'Q', fg, colour::Blue, mark}, true).pen.attributes, wanted);
    }
  }
}
