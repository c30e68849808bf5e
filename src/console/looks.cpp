// SPDX-License-Identifier: MIT
#include "console/looks.h"

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/backend/backend.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/linedraw.h"
#include "console/writer.h"

namespace terminal {
namespace {

// A look is kept for every mark: none and tried.
static_assert(static_cast<int>(colour::Mark::kTried) == kMarks - 1, "a look for every mark");

// The glyphs and the look of each cell colour, worked out once when the terminal opens.
ShownTables tables{};

// PC colours 8 to 15 are 0 to 7 made bright; backgrounds are 0 to 7 only.
constexpr int kBright = 8;

// PC colour numbers to the terminal's: PC 1 is blue, PC 4 red, and so on.
constexpr short kPcToAnsi[kBright] = {ansi::kBlack, ansi::kBlue,    ansi::kGreen,  ansi::kCyan,
                                      ansi::kRed,   ansi::kMagenta, ansi::kYellow, ansi::kWhite};

// With 8 colours, the bright half of the PC palette is the dark half in bold.
// Many terminals (xterm, the Linux console) show bold without brightening it,
// so a bright colour on its own dark one (light blue on the blue background)
// would vanish. On its own background each bright colour takes the stand-in
// of the last column instead: visible, and unlike the other colours the game
// puts on that background (cyan is not used on blue).
struct EightEntry {
  short colour;
  bool bold;
  short onOwnBackground;
};
constexpr EightEntry kEight[16] = {
    {ansi::kBlack, false, ansi::kBlack},   {ansi::kBlue, false, ansi::kBlue},
    {ansi::kGreen, false, ansi::kGreen},   {ansi::kCyan, false, ansi::kCyan},
    {ansi::kRed, false, ansi::kRed},       {ansi::kMagenta, false, ansi::kMagenta},
    {ansi::kYellow, false, ansi::kYellow}, {ansi::kWhite, false, ansi::kWhite},
    {ansi::kBlack, true, ansi::kBlue},     // dark grey on black
    {ansi::kBlue, true, ansi::kCyan},      // light blue on blue: the crossed-off letters
    {ansi::kGreen, true, ansi::kYellow},   // light green on green
    {ansi::kCyan, true, ansi::kWhite},     // light cyan on cyan
    {ansi::kRed, true, ansi::kYellow},     // light red on red
    {ansi::kMagenta, true, ansi::kWhite},  // light magenta on magenta
    {ansi::kYellow, true, ansi::kWhite},   // yellow on brown
    {ansi::kWhite, true, ansi::kBlue},     // bright white on light grey
};

// The first of `wanted`, else of every other set of attributes the terminal
// has (fewest first), that it has and that `taken` does not hold yet; 0 when
// none is left. What it gives is added to `taken`.
unsigned Pick(std::initializer_list<unsigned> wanted, unsigned has, std::vector<unsigned>& taken) {
  const auto isFree = [&](unsigned set) {
    if (set == 0 || (set & ~has) != 0) return false;
    for (unsigned t : taken)
      if (t == set) return false;
    return true;
  };
  const auto count = [](unsigned set) {
    int n = 0;
    for (; set != 0; set &= set - 1) ++n;
    return n;
  };
  unsigned got = 0;
  for (unsigned set : wanted)
    if (got == 0 && isFree(set)) got = set;
  for (int bits = 1; got == 0 && bits <= count(kEveryAttribute); ++bits)
    for (unsigned set = 1; got == 0 && set <= kEveryAttribute; ++set)
      if (count(set) == bits && isFree(set)) got = set;
  if (got != 0) taken.push_back(got);
  return got;
}

// Without colours, the meanings by attributes alone. The letters' looks are
// taken in turn, each different from those before it: known letters bold and
// underlined, crossed-off ones dim (reverse where the terminal has no dim),
// tried ones as crossed-off ones and underlined, the extra occurrences of a
// known letter and the placeholders in italics (else underlined). The focus
// frame, never beside a letter's look it could be taken for, is reverse.
struct NoColourLooks {
  unsigned known, crossedOff, tried, extra, focus;
};
NoColourLooks LooksWithoutColour(unsigned has) {
  std::vector<unsigned> letters;
  NoColourLooks l{};
  l.known = Pick({kBold | kUnderline, kBold, kUnderline, kReverse}, has, letters);
  l.crossedOff = Pick({kDim, kReverse, kItalic}, has, letters);
  l.tried = Pick({l.crossedOff | kUnderline, l.crossedOff | kReverse, l.crossedOff | kItalic}, has, letters);
  l.extra = Pick({kItalic, kUnderline}, has, letters);
  std::vector<unsigned> frames;
  l.focus = Pick({kReverse, kBold, kUnderline}, has, frames);
  return l;
}

// NO_COLOR set and not empty asks every program for no colours.
bool NoColourAsked() {
  const char* v = std::getenv("NO_COLOR");
  return v && *v;
}

// The glyph of code page 437 code `code`, as Shown describes it.
TermCell GlyphOf(unsigned char code, bool utf8) {
  TermCell out;
  const char32_t u = console::ToUnicode(code);
  if (!utf8) {
    // Outside UTF-8 a frame glyph is the terminal's own line drawing.
    if (const char line = LineDrawingFor(u)) {
      out.bytes[0] = line;
      out.lineDrawing = true;
      return out;
    }
    char c = '?';
    if (u >= U' ' && u < U'\x7f') {
      c = static_cast<char>(u);
    } else if (u == U'«') {
      c = '<';
    } else if (u == U'»') {
      c = '>';
    }
    out.bytes[0] = c;
    return out;
  }
  // Every code page 437 glyph is in the Basic Multilingual Plane: one to three bytes of UTF-8.
  constexpr char32_t kOneByte = 0x80, kTwoBytes = 0x800;
  constexpr unsigned kLead2 = 0xC0, kLead3 = 0xE0, kFollow = 0x80, kSixBits = 0x3F;
  const auto byte = [](unsigned v) { return static_cast<char>(v); };
  if (u < kOneByte) {
    out.bytes[0] = byte(u);
  } else if (u < kTwoBytes) {
    out.bytes = {byte(kLead2 | (u >> 6)), byte(kFollow | (u & kSixBits)), 0, 0};
    out.length = 2;
  } else {
    out.bytes = {byte(kLead3 | (u >> 12)), byte(kFollow | ((u >> 6) & kSixBits)), byte(kFollow | (u & kSixBits)), 0};
    out.length = 3;
  }
  return out;
}

}  // namespace

const std::array<int, 16> kPaletteOfPc = {
    16,   // black          #000000
    19,   // blue           #0000af: darker than xterm's 4, so that light blue reads on it
    34,   // green          #00af00
    37,   // cyan           #00afaf
    124,  // red            #af0000
    127,  // magenta        #af00af
    130,  // brown          #af5f00
    248,  // light grey     #a8a8a8: set apart from white, as an extra occurrence must be
    240,  // dark grey      #585858
    69,   // light blue     #5f87ff: the crossed-off and tried letters
    83,   // light green    #5fff5f
    87,   // light cyan     #5fffff
    203,  // light red      #ff5f5f
    207,  // light magenta  #ff5fff
    227,  // yellow         #ffff5f: the known letters
    231,  // white          #ffffff
};

int XtermRgb(int index) {
  // The sixteen colours of xterm's default resources, then a 6 x 6 x 6 cube
  // and a ramp of 24 greys.
  static constexpr int kSystem[16] = {0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
                                      0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff};
  constexpr int kCubeStart = 16, kGreyStart = 232, kLast = 255, kCubeSide = 6;
  constexpr int kGreyFirst = 8, kGreyStep = 10, kCubeFirst = 55, kCubeStep = 40;
  if (index < 0 || index > kLast) return 0;
  if (index < kCubeStart) return kSystem[index];
  if (index >= kGreyStart) {
    const int v = kGreyFirst + kGreyStep * (index - kGreyStart);
    return v << 16 | v << 8 | v;
  }
  const int i = index - kCubeStart;
  const auto level = [](int n) { return n == 0 ? 0 : kCubeFirst + kCubeStep * n; };
  return level(i / (kCubeSide * kCubeSide)) << 16 | level(i / kCubeSide % kCubeSide) << 8 | level(i % kCubeSide);
}

Abilities ReadAbilities(const Capabilities& caps) {
  Abilities a;
  const int colours = caps.Number("colors");
  // A description of 2^24 colours (xterm-direct) takes RGB values in setaf,
  // whether or not it has the RGB flag.
  const bool direct = colours >= kDirectColours;
  const TermStrings t = ReadTermStrings(caps);
  if (!NoColourAsked() && !t.setaf.empty() && !t.setab.empty()) {
    a.colours = direct                       ? kDirectColours
                : colours >= kPaletteColours ? kPaletteColours
                : colours >= kSixteenColours ? kSixteenColours
                : colours >= kEightColours   ? kEightColours
                                             : 0;
  }
  // no_color_video: the attributes that cannot go with a colour, one bit each
  // in the order of sgr's parameters (italics an ncurses addition); -1 for none.
  const int ncv = caps.Number("ncv");
  constexpr int kNcvStandout = 1, kNcvUnderline = 2, kNcvReverse = 4, kNcvDim = 16, kNcvBold = 32, kNcvItalic = 32768;
  // Without rev of its own, reverse is standout (smso), as ReadTermStrings takes it.
  const bool reverseIsStandout = caps.String("rev").empty();
  struct Bit {
    const std::string& has;
    unsigned ours;
    int ncvBit;
  };
  const Bit bits[] = {{t.bold, kBold, kNcvBold},
                      {t.dim, kDim, kNcvDim},
                      {t.smul, kUnderline, kNcvUnderline},
                      {t.rev, kReverse, reverseIsStandout ? kNcvStandout : kNcvReverse},
                      {t.sitm, kItalic, kNcvItalic}};
  for (const Bit& b : bits) {
    if (b.has.empty()) continue;
    a.attributes |= b.ours;
    if (ncv < 0 || !(ncv & b.ncvBit)) a.withColour |= b.ours;
  }
  return a;
}

void SetUpColours(const Abilities& abilities) {
  for (int m = 0; m < kMarks; ++m)
    for (int fg = 0; fg < kForegrounds; ++fg)
      for (int bg = 0; bg < kBackgrounds; ++bg) {
        tables.pens[m][fg][bg] = LookOf(fg, bg, static_cast<colour::Mark>(m), abilities);
      }
  for (int c = 0; c < kCodes; ++c) {
    const auto code = static_cast<unsigned char>(c);
    tables.glyphs[0][code] = GlyphOf(code, false);
    tables.glyphs[1][code] = GlyphOf(code, true);
  }
}

const ShownTables& Tables() { return tables; }

TermCell Shown(const console::Cell& cell, bool utf8) { return ShownFrom(tables, cell, utf8); }

EightColour OnEightColours(int fg, int bg) {
  const int f = fg % (2 * kBright);
  const int b = bg % kBright;
  const EightEntry& e = kEight[f];
  // A dark colour is its own stand-in, so only a bright one is changed here.
  const bool ownBackground = e.colour == kPcToAnsi[b];
  return {ownBackground ? e.onOwnBackground : e.colour, e.bold};
}

Pen LookOf(int fg, int bg, colour::Mark mark, const Abilities& abilities) {
  const int f = fg % (2 * kBright);
  const int b = bg % kBright;
  const bool tried = f == colour::CrossedOff && mark == colour::Mark::kTried;
  Pen look;
  if (abilities.colours >= kPaletteColours) {
    look.fg = kPaletteOfPc[f];
    look.bg = kPaletteOfPc[b];
    if (abilities.colours >= kDirectColours) {
      // Values below 8 are palette entries to a direct-colour terminal: black goes as the nearest above.
      constexpr int kLowestRgb = 8;
      look.fg = XtermRgb(look.fg) < kLowestRgb ? kLowestRgb : XtermRgb(look.fg);
      look.bg = XtermRgb(look.bg) < kLowestRgb ? kLowestRgb : XtermRgb(look.bg);
    }
  } else if (abilities.colours > 0) {
    look.bg = kPcToAnsi[b];
    if (abilities.colours >= 2 * kBright) {
      look.fg = static_cast<short>(kPcToAnsi[f % kBright] + (f >= kBright ? kBright : 0));
    } else {
      const EightColour e = OnEightColours(f, b);
      look.fg = e.colour;
      look.attributes = e.bold ? kBold : 0;
    }
  }
  if (abilities.colours > 0) {
    // Tried letters share light blue with crossed-off ones: one attribute
    // more, of those the terminal shows in colour, tells them apart.
    std::vector<unsigned> taken;
    if (tried)
      look.attributes |= Pick({kUnderline, kItalic, kReverse, kDim}, abilities.withColour & ~look.attributes, taken);
    return look;
  }
  const NoColourLooks l = LooksWithoutColour(abilities.attributes);
  switch (f) {
    case colour::Known: look.attributes = l.known; break;
    case colour::CrossedOff: look.attributes = tried ? l.tried : l.crossedOff; break;
    case colour::Placeholder: look.attributes = l.extra; break;
    case colour::Focus: look.attributes = l.focus; break;
    default: break;
  }
  return look;
}

}  // namespace terminal
