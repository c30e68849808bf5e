// SPDX-License-Identifier: MIT
// The screen writer: the bytes it composes for a change, with strings as
// xterm's description gives them (and a VT100's line drawing).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/linedraw.h"
#include "console/looks.h"
#include "console/memory/memory.h"
#include "console/writer.h"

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
