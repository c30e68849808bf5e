// SPDX-License-Identifier: MIT
// The writer's runs of one cell: blanks erased, a glyph repeated, where the
// terminal's description offers the means.
#include <string>

#include "console/looks.h"
#include "console/writer.h"

namespace terminal {

bool Writer::CanErase(const Pen& pen) const {
  return (t_.backColourErase || pen.bg < 0) && (pen.attributes & (kUnderline | kReverse)) == 0;
}

std::size_t Writer::EraseSaves(int x, int n) const {
  if (n <= 0) return 0;
  const bool toEnd = x + n >= width_;
  std::size_t cost = 0;
  if (toEnd && !t_.el.empty()) {
    cost = t_.el.size();
  } else if (!t_.ech.empty()) {
    cost = Filled(ech_, static_cast<std::size_t>(n), t_.ech, n).size();
    // The cursor stays: the next cell after the run is reached by a move.
    if (!toEnd) cost += t_.cuf.empty() ? 0 : Filled(cuf_, static_cast<std::size_t>(n), t_.cuf, n).size();
  } else {
    return 0;
  }
  if (cost == 0) return 0;
  const auto blanks = static_cast<std::size_t>(n);
  return blanks > cost ? blanks - cost : 0;
}

void Writer::Erase(int y, int x, int n, const Pen& pen) {
  MoveTo(y, x);
  SetPen(pen);
  if (lineDrawing_ != 0) SetLineDrawing(false);
  if (x + n >= width_ && !t_.el.empty())
    out_ += t_.el;
  else
    out_ += Filled(ech_, static_cast<std::size_t>(n), t_.ech, n);
}

const std::string& Writer::RepeatTail(int n) const {
  static const std::string kNone;
  if (t_.rep.empty() || caps_ == nullptr || n <= 0) return kNone;
  if (rep_.size() <= static_cast<std::size_t>(n)) rep_.resize(static_cast<std::size_t>(n) + 1);
  std::string& tail = rep_[static_cast<std::size_t>(n)];
  if (tail.empty()) {
    // rep prints its glyph and then repeats it: filled in for two glyphs, the
    // strings must differ only in the glyph in front for the rest to repeat
    // the glyph printed before it (a line-drawing one too).
    const std::string a = Fill(t_.rep, 'A', n + 1), b = Fill(t_.rep, 'B', n + 1);
    if (a.size() > 1 && a[0] == 'A' && b[0] == 'B' && a.compare(1, std::string::npos, b, 1) == 0)
      tail = a.substr(1);
    else
      tail.assign(1, '\0');  // marks "cannot": never sent
  }
  return tail[0] == '\0' ? kNone : tail;
}

std::size_t Writer::RepeatSaves(int x, int n, const TermCell& cell) const {
  // The cursor must not reach the margin: where it stands after differs between terminals.
  if (n < 2 || x + n >= width_) return 0;
  // rep takes a character: one byte. Terminals differ on a UTF-8 glyph
  // repeated (tmux prints it once), so only one-byte glyphs are.
  if (!cell.lineDrawing && cell.length != 1) return 0;
  const std::string& tail = RepeatTail(n - 1);
  const std::size_t each = cell.lineDrawing ? 1 : cell.length;
  const std::size_t printed = each * static_cast<std::size_t>(n - 1);
  return !tail.empty() && printed > tail.size() ? printed - tail.size() : 0;
}

void Writer::Repeat(int y, int x, int n, const TermCell& cell) {
  PutAnywhere(y, x, cell);
  out_ += RepeatTail(n - 1);
  x_ += n - 1;
}

}  // namespace terminal
