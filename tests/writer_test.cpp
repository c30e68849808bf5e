// SPDX-License-Identifier: MIT
// The screen writer: the bytes it composes for a change, with strings as
// xterm's description gives them (and a VT100's line drawing).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/linedraw.h"
#include "console/looks.h"
#include "console/memory/memory.h"
#include "console/paint.h"
#include "console/writer.h"
#include "vtmodel.h"

namespace {

using terminal::Pen;
using terminal::TermCell;
using terminal::Writer;

// Built once, from a table: what xterm-256color's description holds.
terminal::TermStrings MakeXterm() {
  terminal::TermStrings t;
  t.cup = "\033[%i%p1%d;%p2%dH";
  t.hpa = "\033[%i%p1%dG";
  t.vpa = "\033[%i%p1%dd";
  t.cuf = "\033[%p1%dC";
  t.cub = "\033[%p1%dD";
  t.cuf1 = "\033[C";
  t.cub1.assign(1, '\b');
  t.cr.assign(1, '\r');
  t.sgr0 = "\033(B\033[m";
  t.bold = "\033[1m";
  t.dim = "\033[2m";
  t.smul = "\033[4m";
  t.rev = "\033[7m";
  t.sitm = "\033[3m";
  t.setaf = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  t.setab = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  t.civis = "\033[?25l";
  t.cnorm = "\033[?12l\033[?25h";
  t.clear = "\033[H\033[2J";
  t.autoMargins = true;
  t.newlineGlitch = true;
  return t;
}
const terminal::TermStrings& Xterm() {
  static const terminal::TermStrings t = MakeXterm();
  return t;
}

// The terminal in memory that fills in the strings' parameters, without terminfo.
const terminal::MemoryBackend& Filler() {
  static const terminal::MemoryBackend memory;
  return memory;
}

TermCell Letter(char c, Pen pen) {
  TermCell cell;
  cell.bytes[0] = c;
  cell.pen = pen;
  return cell;
}

const Pen kWhiteOnBlue{231, 19, 0};
const Pen kYellowOnBlue{227, 19, 0};

struct Case {
  const char* what;
  std::function<void(Writer&)> before;  // brings the writer to a known state; its bytes are dropped
  std::function<void(Writer&)> change;
  std::string bytes;  // what the change sends
};

}  // namespace

TEST(Writer, SendsOnlyWhatTheChangeNeeds) {
  const auto at = [](int y, int x, Pen pen) {
    return [=](Writer& w) {
      w.ResetPen();
      w.MoveTo(y, x);
      w.Put(y, x, Letter('A', pen));
    };
  };
  const Case cases[] = {
      {"a first cell: a move, the colours in one sequence, the glyph", [](Writer&) {},
       [](Writer& w) { w.Put(2, 3, Letter('A', kWhiteOnBlue)); }, "\033[3;4H\033(B\033[0;38;5;231;48;5;19mA"},
      {"the next cell in the same colours: the glyph alone", at(2, 3, kWhiteOnBlue),
       [](Writer& w) { w.Put(2, 4, Letter('B', kWhiteOnBlue)); }, "B"},
      {"another foreground: that colour alone", at(2, 3, kWhiteOnBlue),
       [](Writer& w) { w.Put(2, 4, Letter('B', kYellowOnBlue)); }, "\033[38;5;227mB"},
      {"a cell one back (Backspace): a backspace, no address", at(2, 3, kWhiteOnBlue),
       [](Writer& w) {
         w.Put(2, 3, Letter(' ', kWhiteOnBlue));
         w.MoveTo(2, 3);
       },
       "\b \b"},
      {"further along the line: the shortest move", at(2, 3, kWhiteOnBlue),
       [](Writer& w) { w.Put(2, 20, Letter('B', kWhiteOnBlue)); }, "\033[21GB"},
      {"the cursor where it stands: no move", at(2, 3, kWhiteOnBlue), [](Writer& w) { w.MoveTo(2, 4); }, ""},
      {"an attribute added: that one alone", at(2, 3, kWhiteOnBlue),
       [](Writer& w) {
         w.Put(2, 4, Letter('B', Pen{231, 19, terminal::kUnderline}));
       },
       "\033[4mB"},
      {"an attribute taken away: everything off, then the colours", at(2, 3, Pen{231, 19, terminal::kUnderline}),
       [](Writer& w) { w.Put(2, 4, Letter('B', kWhiteOnBlue)); }, "\033(B\033[0;38;5;231;48;5;19mB"},
      {"after the last column nothing is taken as known of the cursor", at(2, 79, kWhiteOnBlue),
       [](Writer& w) { w.Put(3, 0, Letter('B', kWhiteOnBlue)); }, "\033[4;1HB"},
      {"two cells 256 apart, whose full moves share a slot: each its own",
       [](Writer& w) { w.Put(0, 5, Letter('A', kWhiteOnBlue)); },
       [](Writer& w) { w.Put(3, 21, Letter('B', kWhiteOnBlue)); }, "\033[4;22HB"},
      {"a new width: a cell's number names another place",
       [](Writer& w) {
         w.MoveTo(1, 5);
         w.SetSize(25, 100);
       },
       [](Writer& w) { w.MoveTo(0, 85); }, "\033[1;86H"},
      {"the cursor hidden twice: once", [](Writer& w) { w.ShowCursor(false, {}); },
       [](Writer& w) { w.ShowCursor(false, {}); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Writer w(Xterm(), Filler(), 25, 80);
    c.before(w);
    w.Take();
    c.change(w);
    EXPECT_EQ(w.Take(), c.bytes);
  }
}

// An update ends with the last cell or move it needs: no reset of the
// colours follows, and what is set holds into the next update.
TEST(Writer, NoResetAtTheEndOfAnUpdate) {
  Writer w(Xterm(), Filler(), 25, 80);
  w.Put(0, 0, Letter('A', kWhiteOnBlue));
  const std::string first = w.Take();
  EXPECT_EQ(first.substr(first.size() - 1), "A");
  w.Put(0, 1, Letter('B', kWhiteOnBlue));
  EXPECT_EQ(w.Take(), "B");
}

// After Forget (Ctrl+L, a resize, a return from Ctrl+Z) nothing is assumed:
// the cursor is addressed and the colours set again.
TEST(Writer, ForgetsTheTerminalsStateWhenTold) {
  Writer w(Xterm(), Filler(), 25, 80);
  w.Put(0, 0, Letter('A', kWhiteOnBlue));
  w.Take();
  w.Forget();
  w.Put(0, 1, Letter('B', kWhiteOnBlue));
  EXPECT_EQ(w.Take(), "\033[1;2H\033(B\033[0;38;5;231;48;5;19mB");
}

// Outside UTF-8 a frame line goes out in the terminal's line-drawing set,
// switched on and off around it; a terminal without one gets ASCII.
TEST(Writer, LineDrawingWhereTheTerminalHasIt) {
  terminal::TermStrings vt100 = Xterm();
  vt100.smacs.assign(1, '\016');
  vt100.rmacs.assign(1, '\017');
  vt100.acsc = "qqxx";
  TermCell line = Letter(terminal::LineDrawingFor(U'═'), Pen{});
  line.lineDrawing = true;
  Writer w(vt100, Filler(), 25, 80);
  w.ResetPen();
  w.MoveTo(0, 0);
  w.Take();
  w.Put(0, 0, line);
  w.Put(0, 1, Letter('A', Pen{}));
  EXPECT_EQ(w.Take(), "\016q\017A");
  Writer plain(Xterm(), Filler(), 25, 80);
  plain.ResetPen();
  plain.MoveTo(0, 0);
  plain.Take();
  plain.Put(0, 0, line);
  EXPECT_EQ(plain.Take(), "-");
  // With smacs but no rmacs the set could not be left again: ASCII, no smacs.
  terminal::TermStrings noExit = vt100;
  noExit.rmacs.clear();
  Writer once(noExit, Filler(), 25, 80);
  once.ResetPen();
  once.MoveTo(0, 0);
  once.Take();
  once.Put(0, 0, line);
  once.Put(0, 1, Letter('A', Pen{}));
  EXPECT_EQ(once.Take(), "-A");
}

// A clear goes out as the terminal's clear; without one, home and clear to
// the end; without that, blanks over every line (but the last cell where it
// would scroll). The cursor is home after each.
TEST(Writer, ClearsWithWhatTheTerminalHas) {
  const std::string sgr0 = "\033(B\033[m";
  terminal::TermStrings noClear = Xterm();
  noClear.clear.clear();
  noClear.ed = "\033[J";
  terminal::TermStrings neither = noClear;
  neither.ed.clear();
  terminal::TermStrings scrolls = neither;
  scrolls.newlineGlitch = false;
  const auto blanks = [](int last) {
    std::string s;
    for (int y = 1; y <= 3; ++y) s += "\033[" + std::to_string(y) + ";1H" + std::string(y == 3 ? last : 4, ' ');
    return s + "\033[1;1H";
  };
  struct ClearCase {
    const char* what;
    terminal::TermStrings strings;
    std::string bytes;
  };
  const ClearCase cases[] = {
      {"clear", Xterm(), sgr0 + "\033[H\033[2J"},
      {"home and ed", noClear, sgr0 + "\033[1;1H\033[J"},
      {"blanks", neither, sgr0 + blanks(4)},
      {"blanks short of the last cell", scrolls, sgr0 + blanks(3)},
  };
  for (const ClearCase& c : cases) {
    SCOPED_TRACE(c.what);
    Writer w(c.strings, Filler(), 3, 4);
    w.Clear();
    w.MoveTo(0, 0);
    w.Put(0, 0, Letter('A', Pen{}));
    EXPECT_EQ(w.Take(), c.bytes + "A");
  }
}

namespace {

// xterm-256color's description as it is: erasing in the colour set, ech,
// el, rep and an end of its own for underline, italics and reverse.
terminal::TermStrings XtermWithMeans() {
  terminal::TermStrings t = Xterm();
  t.ech = "\033[%p1%dX";
  t.el = "\033[K";
  t.rep = "%p1%c\033[%p2%{1}%-%db";
  t.rmul = "\033[24m";
  t.ritm = "\033[23m";
  t.rmrev = "\033[27m";
  t.backColourErase = true;
  return t;
}

// The same without bce: an erase leaves the terminal's own background.
terminal::TermStrings XtermWithoutBce() {
  terminal::TermStrings t = XtermWithMeans();
  t.backColourErase = false;
  return t;
}

const Pen kUnderlined{231, 19, terminal::kUnderline};

// A line of cells from `text`: '=' a double frame line (UTF-8), '_' an
// underlined letter X, anything else itself, all in `pen`.
std::vector<TermCell> Line(const std::string& text, Pen pen = kWhiteOnBlue) {
  std::vector<TermCell> cells;
  for (char c : text) {
    TermCell cell = Letter(c == '_' ? 'X' : c, c == '_' ? kUnderlined : pen);
    if (c == '=') {
      const char frame[] = "\u2550";
      for (int i = 0; i < 3; ++i) cell.bytes[static_cast<std::size_t>(i)] = frame[i];
      cell.length = 3;
    }
    cells.push_back(cell);
  }
  return cells;
}

using Screen = std::vector<std::vector<TermCell>>;
constexpr int kLines = 3, kColumns = 24;

// The bytes that bring a cleared terminal to `from` and then to `to`, as
// the driver sends them (the clear in the background most cells have).
std::string Paint(const terminal::TermStrings& strings, const Screen* from, const Screen& to) {
  Writer w(strings, Filler(), kLines, kColumns);
  std::vector<TermCell> image(static_cast<std::size_t>(kLines * kColumns));
  TermCell blank;
  blank.pen = Pen{-1, kWhiteOnBlue.bg, 0};
  if (w.ClearIn(blank.pen)) image.assign(image.size(), blank);
  for (const Screen* screen : {from, &to}) {
    if (screen == nullptr) continue;
    for (int y = 0; y < kLines; ++y)
      terminal::PaintSpan(w, &image[static_cast<std::size_t>(y) * kColumns], y, 0,
                          (*screen)[static_cast<std::size_t>(y)].data(), kColumns);
  }
  return w.Take();
}

// What a cell looks like: its glyph, and its colours and underline where
// they show (a blank shows its background alone).
std::string LookOf(const std::string& glyph, int fg, int bg, bool underline) {
  const bool blank = glyph == " " && !underline;
  return glyph + "/" + (blank ? "" : std::to_string(fg) + "/" + std::to_string(underline)) + "/" + std::to_string(bg);
}
std::string LookOf(const vtmodel::Cell& c) { return LookOf(c.glyph, c.fg, c.bg, c.underline); }
std::string LookOf(const TermCell& c) {
  return LookOf(std::string(c.Glyph()), c.pen.fg, c.pen.bg, (c.pen.attributes & terminal::kUnderline) != 0);
}

// Every cell of the terminal after `bytes` against the cells of `want`.
void ExpectShows(const std::string& bytes, bool bce, const Screen& want) {
  vtmodel::Terminal term(kLines, kColumns, bce);
  term.Feed(bytes);
  for (int y = 0; y < kLines; ++y)
    for (int x = 0; x < kColumns; ++x)
      EXPECT_EQ(LookOf(term.At(y, x)), LookOf(want[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]))
          << "line " << y << ", column " << x;
}

}  // namespace

// Runs erased and repeated, attributes ended alone: an update from one screen
// to another shows on the terminal what a full redraw of the second shows,
// with the terminal's means and without them.
TEST(Writer, AnUpdateShowsWhatAFullRedrawShows) {
  struct Change {
    const char* what;
    Screen from, to;
  };
  const std::string blank(kColumns, ' ');
  const Change changes[] = {
      {"a frame line over blanks",
       {Line(blank), Line(blank), Line(blank)},
       {Line(" ====================== "), Line("  ----------   ---------"), Line("  ==========  ----------")}},
      {"text erased in the middle and to the end",
       {Line("hello world and more tex"), Line("a  b  c  d  e  f  g  h  "), Line("tail")},
       {Line("hello                 ex"), Line("a       "), Line("t")}},
      {"underlined letters plain again, a frame line broken and mended",
       {Line("__ab__cd" + std::string(16, ' ')), Line("---x----x---------------"), Line(blank)},
       {Line("XXabXXcd" + std::string(16, ' ')), Line("------------------------"), Line("==== x")}},
      {"blanks of the terminal's own colours",
       {Line("some text here", Pen{}), Line("more", Pen{}), Line(blank)},
       {Line("s", Pen{}), Line(blank, Pen{}), Line("    x", Pen{})}},
  };
  for (const auto& [name, strings] :
       {std::pair{"xterm", XtermWithMeans()}, std::pair{"no bce", XtermWithoutBce()}, std::pair{"plain", Xterm()}}) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(name) + ": " + c.what);
      Screen to = c.to;
      for (auto& line : to)
        while (line.size() < static_cast<std::size_t>(kColumns)) line.push_back(Letter(' ', kWhiteOnBlue));
      Screen from = c.from;
      for (auto& line : from)
        while (line.size() < static_cast<std::size_t>(kColumns)) line.push_back(Letter(' ', kWhiteOnBlue));
      ExpectShows(Paint(strings, nullptr, to), strings.backColourErase, to);
      ExpectShows(Paint(strings, &from, to), strings.backColourErase, to);
    }
  }
}

// The bytes of those means, where they are shorter than printing.
TEST(Writer, UsesTheTerminalsOwnMeansWhereShorter) {
  Writer w(XtermWithMeans(), Filler(), 25, 80);
  const auto ready = [&](Pen pen) {
    w.ResetPen();
    w.SetSize(25, 80);
    w.MoveTo(0, 0);
    w.Put(0, 0, Letter('A', pen));
    w.Take();
  };
  ready(kUnderlined);
  w.Put(0, 1, Letter('B', kWhiteOnBlue));
  EXPECT_EQ(w.Take(), "\033[24mB") << "underline ends alone";
  ready(Pen{231, 19, terminal::kBold});
  w.Put(0, 1, Letter('B', kWhiteOnBlue));
  EXPECT_EQ(w.Take(), "\033(B\033[0;38;5;231;48;5;19mB") << "bold has no end of its own";
  ready(kWhiteOnBlue);
  const TermCell dash = Letter('-', kWhiteOnBlue);
  ASSERT_GT(w.RepeatSaves(1, 10, dash), 0U);
  w.Repeat(0, 1, 10, dash);
  EXPECT_EQ(w.Take(), "-\033[9b");
  EXPECT_EQ(w.CursorColumn(), 11);
  EXPECT_EQ(w.RepeatSaves(75, 5, dash), 0U) << "a run up to the margin is printed";
  EXPECT_EQ(w.RepeatSaves(1, 10, Line("=")[0]), 0U) << "a UTF-8 glyph is printed: not every terminal repeats it";
  EXPECT_EQ(w.RepeatSaves(1, 2, Letter('x', kWhiteOnBlue)), 0U) << "two letters print shorter";
  ready(kWhiteOnBlue);
  ASSERT_GT(w.EraseSaves(10, 30), 0U);
  w.Erase(0, 10, 30, kWhiteOnBlue);
  EXPECT_EQ(w.Take(), "\033[9C\033[30X");
  EXPECT_EQ(w.CursorColumn(), 10);
  w.Erase(0, 50, 30, kWhiteOnBlue);
  EXPECT_EQ(w.Take(), "\033[51G\033[K") << "to the line's end";
  EXPECT_EQ(w.EraseSaves(10, 3), 0U) << "three blanks print shorter";
  EXPECT_TRUE(w.CanErase(kWhiteOnBlue));
  EXPECT_FALSE(Writer(XtermWithoutBce(), Filler(), 25, 80).CanErase(kWhiteOnBlue));
  EXPECT_TRUE(Writer(XtermWithoutBce(), Filler(), 25, 80).CanErase(Pen{}));
  EXPECT_FALSE(w.CanErase(kUnderlined));
}
