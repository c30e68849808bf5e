// SPDX-License-Identifier: MIT
#include "console/paint.h"

namespace terminal {

void Update(Writer& writer, TermCell* line, int y, int x, const TermCell& cell) {
  if (SameLook(line[x], cell)) return;
  const int from = writer.CursorColumn();
  // No move is longer than a full cursor address: a longer gap is never printed.
  constexpr int kLongestMove = 12;
  // When the cursor stands a little before the cell on the same line, the
  // cells between are printed again instead of a move, where they are in the
  // colours set and that costs fewer bytes.
  // A blank prints again in the pen set where it looks the same in it.
  if (writer.CursorLine() == y && from >= 0 && from < x && x - from < kLongestMove && writer.PenKnown()) {
    TermCell blank;
    blank.pen = writer.CurrentPen();
    std::size_t print = 0;
    bool printable = true;
    for (int i = from; i < x && printable; ++i) {
      printable = (!line[i].lineDrawing && line[i].pen == blank.pen) || SameLook(line[i], blank);
      print += line[i].length;
    }
    if (printable && print < writer.MoveCost(y, x))
      for (int i = from; i < x; ++i) {
        if (!(line[i].pen == blank.pen)) line[i] = blank;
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
    if (run > 1 && IsBlank(cell) && writer.CanErase(cell.pen) && writer.EraseSaves(at, run) > 0) {
      writer.Erase(y, at, run, cell.pen);
    } else if (run > 1 && writer.RepeatSaves(at, run, cell) > 0) {
      writer.Repeat(y, at, run, cell);
    } else {
      Update(writer, line, y, at, cell);
      ++i;
      continue;
    }
    for (int j = 0; j < run; ++j) line[at + j] = cell;
    i += run;
  }
}

}  // namespace terminal
