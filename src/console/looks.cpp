// SPDX-License-Identifier: MIT
#include "console/looks.h"

#include <curses.h>
#include <term.h>

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "console/colours.h"
#include "console/console.h"
#include "console/cp437.h"

namespace terminal {
namespace {

enum class ColourMode { kNone, kEight, kSixteen };

// The cell colours and marks a look is kept for: PC foregrounds 0 to 15,
// backgrounds 0 to 7, and the two marks (none, tried).
constexpr int kForegrounds = 16, kBackgrounds = 8, kMarks = 2;
static_assert(static_cast<int>(colour::Mark::kTried) == kMarks - 1, "a look for every mark");

// What the palette keeps, worked out once when the terminal opens.
struct State {
  ColourMode colourMode = ColourMode::kNone;  // what the terminal's colours allow
  attr_t reverse = A_REVERSE;                 // reverse video, or standout where it has none
  // The attributes and colour pair of each cell colour, by mark, foreground, background.
  struct Shown {
    attr_t attr;
    short pair;
  };
  std::array<std::array<std::array<Shown, kBackgrounds>, kForegrounds>, kMarks> looks{};
};

State s;

// PC colours 8 to 15 are 0 to 7 made bright; backgrounds are 0 to 7 only.
constexpr int kBright = 8;

// PC colour numbers to curses colours: PC 1 is blue, PC 4 red, and so on.
constexpr short kPcToCurses[kBright] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                        COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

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
    {COLOR_BLACK, false, COLOR_BLACK},   {COLOR_BLUE, false, COLOR_BLUE},
    {COLOR_GREEN, false, COLOR_GREEN},   {COLOR_CYAN, false, COLOR_CYAN},
    {COLOR_RED, false, COLOR_RED},       {COLOR_MAGENTA, false, COLOR_MAGENTA},
    {COLOR_YELLOW, false, COLOR_YELLOW}, {COLOR_WHITE, false, COLOR_WHITE},
    {COLOR_BLACK, true, COLOR_BLUE},     // dark grey on black
    {COLOR_BLUE, true, COLOR_CYAN},      // light blue on blue: the crossed-off letters
    {COLOR_GREEN, true, COLOR_YELLOW},   // light green on green
    {COLOR_CYAN, true, COLOR_WHITE},     // light cyan on cyan
    {COLOR_RED, true, COLOR_YELLOW},     // light red on red
    {COLOR_MAGENTA, true, COLOR_WHITE},  // light magenta on magenta
    {COLOR_YELLOW, true, COLOR_WHITE},   // yellow on brown
    {COLOR_WHITE, true, COLOR_BLUE},     // bright white on light grey
};

// A terminal with 8 colours often has just 64 colour pairs, pair 0 among
// them and fixed to the default colours: white on black takes pair 0 (set to
// white on black with assume_default_colors), black on black the number it frees.
short PairEight(short fg, short bg) {
  if (fg == COLOR_WHITE && bg == COLOR_BLACK) return 0;
  if (fg == COLOR_BLACK && bg == COLOR_BLACK) return COLOR_WHITE * 8;
  return static_cast<short>(fg * 8 + bg);
}

short PairSixteen(int fg, int bg) { return static_cast<short>(1 + fg * 8 + bg); }

// The attributes and colour pair a cell goes out in. Underline and reverse
// would show on a blank, which means nothing: a blank keeps only its colours.
attr_t AttrFor(const console::Cell& cell, short& pair) {
  const auto& shown = s.looks[static_cast<int>(cell.mark)][cell.fg % kForegrounds][cell.bg % kBackgrounds];
  pair = shown.pair;
  if (console::ToUnicode(cell.ch) == U' ') return shown.attr & ~(A_UNDERLINE | s.reverse);
  return shown.attr;
}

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

attr_t ToCurses(unsigned attributes) {
  attr_t a = A_NORMAL;
  if (attributes & kBold) a |= A_BOLD;
  if (attributes & kDim) a |= A_DIM;
  if (attributes & kUnderline) a |= A_UNDERLINE;
  if (attributes & kReverse) a |= s.reverse;
  if (attributes & kItalic) a |= A_ITALIC;
  return a;
}

// Single-line stand-ins from the terminal's line-drawing set for the
// box-drawing glyphs, where the locale is not UTF-8; 0 for other glyphs.
chtype LineDrawing(char32_t glyph) {
  switch (glyph) {
    case U'│':
    case U'║': return ACS_VLINE;
    case U'─':
    case U'═': return ACS_HLINE;
    case U'┌':
    case U'╔':
    case U'╒':
    case U'╓': return ACS_ULCORNER;
    case U'┐':
    case U'╗':
    case U'╖':
    case U'╕': return ACS_URCORNER;
    case U'└':
    case U'╚':
    case U'╙':
    case U'╘': return ACS_LLCORNER;
    case U'┘':
    case U'╝':
    case U'╜':
    case U'╛': return ACS_LRCORNER;
    case U'├':
    case U'╠':
    case U'╞':
    case U'╟': return ACS_LTEE;
    case U'┤':
    case U'╣':
    case U'╡':
    case U'╢': return ACS_RTEE;
    case U'┬':
    case U'╦':
    case U'╤':
    case U'╥': return ACS_TTEE;
    case U'┴':
    case U'╩':
    case U'╧':
    case U'╨': return ACS_BTEE;
    case U'┼':
    case U'╬':
    case U'╫':
    case U'╪': return ACS_PLUS;
    case U'░':
    case U'▒':
    case U'▓': return ACS_CKBOARD;
    case U'█':
    case U'▄':
    case U'▌':
    case U'▐':
    case U'▀': return ACS_BLOCK;
    default: return 0;
  }
}

// NO_COLOR set and not empty asks every program for no colours.
bool NoColourAsked() {
  const char* v = std::getenv("NO_COLOR");
  return v && *v;
}

// What the terminal's description says it can show, with the colour mode chosen.
Abilities ReadAbilities() {
  Abilities a;
  a.colours = s.colourMode == ColourMode::kSixteen ? 16 : s.colourMode == ColourMode::kEight ? 8 : 0;
  const chtype has = termattrs();
  // no_color_video: the attributes that cannot go with a colour, one bit each
  // in the order of sgr's parameters (italics an ncurses addition); -1 for none.
  const int ncv = tigetnum(const_cast<char*>("ncv"));
  constexpr int kNcvStandout = 1, kNcvUnderline = 2, kNcvReverse = 4, kNcvDim = 16, kNcvBold = 32, kNcvItalic = 32768;
  struct Bit {
    chtype curses;
    unsigned ours;
    int ncvBit;
  };
  s.reverse = (has & A_REVERSE) ? A_REVERSE : A_STANDOUT;  // standout is mostly reverse video
  const Bit bits[] = {{A_BOLD, kBold, kNcvBold},
                      {A_DIM, kDim, kNcvDim},
                      {A_UNDERLINE, kUnderline, kNcvUnderline},
                      {static_cast<chtype>(s.reverse), kReverse, s.reverse == A_REVERSE ? kNcvReverse : kNcvStandout},
                      {A_ITALIC, kItalic, kNcvItalic}};
  for (const Bit& b : bits) {
    if (!(has & b.curses)) continue;
    a.attributes |= b.ours;
    if (ncv < 0 || !(ncv & b.ncvBit)) a.withColour |= b.ours;
  }
  return a;
}

}  // namespace

// Every cell goes out as its glyph, never as its raw byte.
void PutCell(int y, int x, const console::Cell& cell, bool utf8) {
  short pair = 0;
  const attr_t attr = AttrFor(cell, pair);
  wchar_t w[2] = {L' ', L'\0'};
  const char32_t u = console::ToUnicode(cell.ch);
  // Outside UTF-8 a frame glyph is the terminal's own line drawing.
  if (!utf8) {
    if (const chtype line = LineDrawing(u)) {
      mvaddch(y, x, line | attr | COLOR_PAIR(pair));
      return;
    }
  }
  if (utf8 || (u >= 32 && u < 127)) {
    w[0] = static_cast<wchar_t>(u);
  } else if (u == U'«' || u == U'»') {
    w[0] = u == U'«' ? L'<' : L'>';
  } else if (u != U' ') {
    w[0] = L'?';
  }
  cchar_t cc;
  setcchar(&cc, w, attr, pair, nullptr);
  mvadd_wch(y, x, &cc);
}

void SetUpColours() {
  s.colourMode = ColourMode::kNone;
  if (has_colors() && !NoColourAsked()) {
    start_color();
    s.colourMode = (COLORS >= 16 && COLOR_PAIRS >= 129) ? ColourMode::kSixteen
                   : (COLORS >= 8 && COLOR_PAIRS >= 64) ? ColourMode::kEight
                                                        : ColourMode::kNone;
  }
  if (s.colourMode == ColourMode::kSixteen) {
    // The terminal's colours 8 to 15 are the bright ones, in the same order.
    for (int fg = 0; fg < 2 * kBright; ++fg)
      for (int bg = 0; bg < kBright; ++bg)
        init_pair(PairSixteen(fg, bg), static_cast<short>(kPcToCurses[fg % kBright] + (fg >= kBright ? kBright : 0)),
                  kPcToCurses[bg]);
  } else if (s.colourMode == ColourMode::kEight) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (short fg = 0; fg < kBright; ++fg)
      for (short bg = 0; bg < kBright; ++bg)
        if (const short pair = PairEight(fg, bg); pair != 0) init_pair(pair, fg, bg);
  }
  // Every cell colour's look, worked out once.
  const Abilities abilities = ReadAbilities();
  for (int m = 0; m < kMarks; ++m)
    for (int fg = 0; fg < kForegrounds; ++fg)
      for (int bg = 0; bg < kBackgrounds; ++bg) {
        const Look look = LookOf(fg, bg, static_cast<colour::Mark>(m), abilities);
        short pair = 0;
        if (s.colourMode == ColourMode::kSixteen) pair = PairSixteen(fg, bg);
        if (s.colourMode == ColourMode::kEight) pair = PairEight(look.fg, look.bg);
        s.looks[m][fg][bg] = {ToCurses(look.attributes), pair};
      }
}

EightColour OnEightColours(int fg, int bg) {
  const int f = fg % (2 * kBright);
  const int b = bg % kBright;
  const EightEntry& e = kEight[f];
  // A dark colour is its own stand-in, so only a bright one is changed here.
  const bool ownBackground = e.colour == kPcToCurses[b];
  return {ownBackground ? e.onOwnBackground : e.colour, e.bold};
}

Look LookOf(int fg, int bg, colour::Mark mark, const Abilities& abilities) {
  const int f = fg % (2 * kBright);
  const int b = bg % kBright;
  const bool tried = f == colour::CrossedOff && mark == colour::Mark::kTried;
  Look look;
  if (abilities.colours > 0) {
    look.bg = kPcToCurses[b];
    if (abilities.colours >= 2 * kBright) {
      look.fg = static_cast<short>(kPcToCurses[f % kBright] + (f >= kBright ? kBright : 0));
    } else {
      const EightColour e = OnEightColours(f, b);
      look.fg = e.colour;
      look.attributes = e.bold ? kBold : 0;
    }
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
