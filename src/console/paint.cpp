// SPDX-License-Identifier: MIT
#include "console/paint.h"

namespace terminal {

void Update(Writer& writer, TermCell* line, int y, int x, const TermCell& cell, const TermCell* want, int wantFrom) {
  if (SameLook(line[x], cell)) return;
  const int from = writer.CursorColumn();
  // No move is longer than a full cursor address: a longer gap is never printed.
  constexpr int kLongestMove = 12;
  // When the cursor stands a little before the cell on the same line, the
  // cells between are printed again instead of a move, where they show what
  // they should already, are in the colours set and that costs fewer bytes.
  if (writer.CursorLine() == y && from >= 0 && from < x && x - from < kLongestMove) {
    const auto wanted = [&](int i) -> const TermCell& { return want && i >= wantFrom ? want[i - wantFrom] : line[i]; };
    std::size_t print = 0;
    bool printable = true;
    for (int i = from; i < x && printable; ++i) {
      const TermCell& c = wanted(i);
      printable = !c.lineDrawing && c.pen == writer.CurrentPen() && SameLook(line[i], c);
      print += c.length;
    }
    if (printable && print < writer.MoveCost(y, x))
      for (int i = from; i < x; ++i) {
        line[i] = wanted(i);
        writer.Put(y, i, line[i]);
      }
  }
  writer.Put(y, x, cell);
  line[x] = cell;
}

void PaintSpan(Writer& writer, TermCell* line, int y, int x, const TermCell* want, int n) {
  for (int i = 0; i < n;) {
    const TermCell& cell = want[i];
    const int at = x + i;
    if (SameLook(line[at], cell)) {
      ++i;
      continue;
    }
    // The run of this cell up to the last one after it that must change too
    // (erasing or repeating over a cell that shows it already does no harm).
    int run = 1;
    for (int j = 1; i + j < n && want[i + j] == cell; ++j)
      if (!SameLook(line[at + j], cell)) run = j + 1;
    const bool erased = run > 1 && IsBlank(cell) && writer.CanErase(cell.pen) && writer.EraseSaves(at, run) > 0;
    if (erased) {
      writer.Erase(y, at, run, cell.pen);
    } else if (run > 1 && writer.RepeatSaves(at, run, cell) > 0) {
      writer.Repeat(y, at, run, cell);
    } else {
      Update(writer, line, y, at, cell, want, x);
      ++i;
      continue;
    }
    TermCell shown = cell;
    if (erased) shown = Erased(cell.pen);
    for (int j = 0; j < run; ++j) line[at + j] = shown;
    i += run;
  }
}

}  // namespace terminal
