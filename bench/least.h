// SPDX-License-Identifier: MIT
// The least bytes any writer needs to take a terminal of xterm's kind from
// one screen to another (vt::Screen, vtscreen.h), with the means the
// terminal's description offers (Means): the benchmarks' floor for bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>

#include "vtscreen.h"

namespace vt {

// What the terminal's description offers beyond moves and SGR.
struct Means {
  bool bce = false;       // erasing fills in the background in force
  bool ech = false;       // ESC [ n X erases n cells
  bool el = false;        // ESC [ K erases to the line's end
  bool rep = false;       // ESC [ n b repeats the glyph before n times
  bool offs = false;      // ESC [ 23 m, 24 m, 27 m end italics, underline, reverse alone
  std::size_t clear = 0;  // the bytes of the terminal's clear (0: none)
};

inline const Means kXterm{true, true, true, true, true, 7};    // xterm-256color
inline const Means kTmux{false, false, true, false, true, 6};  // tmux-256color

inline std::size_t Digits(std::size_t n) { return std::to_string(n).size(); }

// The bytes of the shortest SGR sequence that takes the pen `from` to `to`:
// the codes that change (an attribute ended alone where the terminal can:
// italics, underline, reverse), or a reset and every code of `to`,
// whichever is shorter.
inline std::size_t PenCost(const Pen& from, const Pen& to, bool offs = false) {
  if (from == to) return 0;
  const auto codes = [](const Pen& p, std::size_t& n) {
    std::size_t bytes = 0;
    for (unsigned a = 1; a <= 9; ++a)
      if (p.attrs & (1u << a)) bytes += 1, ++n;
    if (!p.fg.empty()) bytes += p.fg.size(), ++n;
    if (!p.bg.empty()) bytes += p.bg.size(), ++n;
    return bytes;
  };
  const auto sgr = [](std::size_t bytes, std::size_t n) { return n == 0 ? 0 : 3 + bytes + (n - 1); };
  std::size_t n = 1;  // the reset's 0
  const std::size_t reset = sgr(1 + codes(to, n), n);
  const unsigned removed = from.attrs & ~to.attrs;
  constexpr unsigned kAlone = (1u << 3) | (1u << 4) | (1u << 7);
  if ((removed & ~(offs ? kAlone : 0u)) != 0 || (from.fg.size() && to.fg.empty()) || (from.bg.size() && to.bg.empty()))
    return reset;
  std::size_t m = 0, bytes = 0;
  for (unsigned a = 1; a <= 9; ++a) {
    if ((to.attrs & ~from.attrs) & (1u << a)) bytes += 1, ++m;
    if (removed & (1u << a)) bytes += 2, ++m;
  }
  if (to.fg != from.fg) bytes += to.fg.size(), ++m;
  if (to.bg != from.bg) bytes += to.bg.size(), ++m;
  return std::min(reset, sgr(bytes, m));
}

// The bytes of the shortest of xterm's moves from (y, x) to (ty, tx), all
// from 0; 0 when the cursor is there. A cursor waiting at the margin
// (`pending`) is addressed.
inline std::size_t MoveCost(int y, int x, bool pending, int ty, int tx) {
  if (!pending && y == ty && x == tx) return 0;
  const auto digits = [](int n) { return Digits(static_cast<std::size_t>(n)); };
  std::size_t best = 4 + digits(ty + 1) + digits(tx + 1);  // ESC [ r ; c H
  if (pending) return best;
  if (y == ty) {
    best = std::min(best, 3 + digits(tx + 1));              // ESC [ c G
    if (tx == 0) best = std::min<std::size_t>(best, 1);     // CR
    if (tx > x) best = std::min(best, 3 + digits(tx - x));  // ESC [ n C
    if (tx < x)
      best = std::min<std::size_t>(best, std::min<std::size_t>(x - tx, 3 + digits(x - tx)));  // BS or ESC [ n D
  } else if (x == tx) {
    best = std::min(best, 3 + digits(ty + 1));  // ESC [ r d
  }
  return best;
}

namespace detail {

// Where a writer stands while it works: the cursor and the pen in force.
struct Walk {
  int y, x;
  bool pending;
  Pen pen;
};

inline bool IsAcs(const Cell& c) { return c.glyph.rfind("acs:", 0) == 0; }
inline std::size_t GlyphBytes(const Cell& c) { return IsAcs(c) ? 1 : c.glyph.size(); }
inline bool IsBlank(const Cell& c) { return c.glyph == " " && (c.pen.attrs & ((1u << 4) | (1u << 7))) == 0; }

// A blank the same as `want` to the eye (a blank's foreground does not show).
inline bool Looks(const Cell& have, const Cell& want) {
  return have == want || (IsBlank(have) && IsBlank(want) && have.pen.bg == want.pen.bg);
}

// The bytes to reach (ty, tx): the shortest move, or the cells before it on
// the line printed again where they are in the pen in force.
inline std::size_t Reach(const Screen& after, const Walk& w, int ty, int tx) {
  std::size_t move = MoveCost(w.y, w.x, w.pending, ty, tx);
  if (!w.pending && w.y == ty && tx > w.x) {
    std::size_t print = 0;
    bool same = true;
    for (int i = w.x; i < tx && same; ++i) {
      const Cell& c = after.At(ty, i);
      same = (c.pen == w.pen && !IsAcs(c)) || Looks(c, Cell{" ", w.pen});
      print += after.At(ty, i).glyph.size();
    }
    if (same) move = std::min(move, print);
  }
  return move;
}

// The changed cells of `after` against `before`, in reading order, each run
// of one cell printed, repeated or erased, whichever is shortest.
inline std::size_t Changes(const Screen& before, const Screen& after, Walk w, const Means& m) {
  std::size_t bytes = 0;
  const int cols = after.Cols();
  for (int ty = 0; ty < after.Rows(); ++ty)
    for (int tx = 0; tx < cols;) {
      const Cell& want = after.At(ty, tx);
      if (Looks(before.At(ty, tx), want)) {
        ++tx;
        continue;
      }
      int run = 1;
      for (int j = 1; tx + j < cols && after.At(ty, tx + j) == want; ++j)
        if (!Looks(before.At(ty, tx + j), want)) run = j + 1;
      const std::size_t reach = Reach(after, w, ty, tx) + PenCost(w.pen, want.pen, m.offs);
      const auto k = static_cast<std::size_t>(run);
      // Printed cell by cell, the cells of the run that show it already passed over.
      Walk printed = w;
      std::size_t best = 0;
      for (int j = 0; j < run; ++j) {
        if (j > 0 && Looks(before.At(ty, tx + j), want)) continue;
        best += Reach(after, printed, ty, tx + j) + PenCost(printed.pen, want.pen, m.offs) + GlyphBytes(want);
        printed = Walk{ty, tx + j + 1, tx + j + 1 >= cols, want.pen};
      }
      Walk next = printed;
      const Walk past{ty, tx + run, tx + run >= cols, want.pen};
      if (m.rep && run > 1 && tx + run < cols && GlyphBytes(want) == 1 &&
          reach + GlyphBytes(want) + 3 + Digits(k - 1) < best)
        best = reach + GlyphBytes(want) + 3 + Digits(k - 1), next = past;
      if (IsBlank(want) && (m.bce || want.pen.bg.empty())) {
        const bool toEnd = tx + run == cols;
        std::size_t erase = 0;
        if (toEnd && m.el)
          erase = reach + 3;
        else if (m.ech)
          erase = reach + 3 + Digits(k);
        if (erase != 0 && erase < best) best = erase, next = Walk{ty, tx, false, want.pen};
      }
      bytes += best;
      w = next;
      tx += run;
    }
  bytes += MoveCost(w.y, w.x, w.pending, after.CursorY(), after.CursorX());
  return bytes;
}

}  // namespace detail

// The least bytes that take the terminal from `before` to `after` with the
// means `m`: every changed cell in reading order, each reached by the
// shortest move (or by printing again the unchanged cells before it, where
// they are in the pen in force and that is shorter), in its pen, with its
// glyph's bytes, runs of one cell repeated or erased where that is shorter;
// or, where that is less, the screen cleared in the background most of
// `after` has and then its other cells; then the cursor moved to where
// `after` has it and shown or hidden as it has.
inline std::size_t LeastBytes(const Screen& before, const Screen& after, const Means& m = Means{}) {
  std::size_t bytes = 0;
  if (before.CursorVisible() && !after.CursorVisible()) bytes += 6;  // ESC [ ? 2 5 l
  if (!before.CursorVisible() && after.CursorVisible()) bytes += 6;  // ESC [ ? 2 5 h
  const detail::Walk from{before.CursorY(), before.CursorX(), before.CursorPending(), before.CurrentPen()};
  std::size_t least = detail::Changes(before, after, from, m);
  if (m.clear != 0) {
    // The background most cells have, and a screen of blanks in it.
    std::map<std::string, int> count;
    for (int y = 0; y < after.Rows(); ++y)
      for (int x = 0; x < after.Cols(); ++x) ++count[after.At(y, x).pen.bg];
    const std::string bg = std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) {
                             return a.second < b.second;
                           })->first;
    Pen clearPen;
    if (m.bce) clearPen.bg = bg;
    Screen cleared(after.Rows(), after.Cols(), m.bce);
    cleared.Feed(clearPen.bg.empty() ? std::string("\033[m\033[2J") : "\033[" + clearPen.bg + "m\033[2J");
    const detail::Walk home{0, 0, false, clearPen};
    least = std::min(least, PenCost(from.pen, clearPen, m.offs) + m.clear + detail::Changes(cleared, after, home, m));
  }
  return bytes + least;
}

}  // namespace vt
