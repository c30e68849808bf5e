// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <array>
#include <cstdio>
#include <deque>
#include <utility>

namespace console {
namespace {

std::array<std::array<Cell, kCols>, kRows> screen;
int curRow = 1;
int curCol = 1;  // kCols + 1 while a wrap is pending after writing column 80
bool curVisible = true;
int fore = colour::LightGrey;
int back = colour::Black;
colour::Mark mark = colour::Mark::kNone;  // of the cells PutText writes
int border = colour::Black;
int bells = 0;
int flushes = 0;
unsigned long generation = 0;
std::deque<std::string> script;
std::string pendingScan;  // the scan code half of an extended key read by WaitChar
Driver* driver = nullptr;
int shownRows = kRows;  // rows the terminal shows: kRows or kShortRows

void Changed() { ++generation; }

// Scrolls rows 1 to `bottom` up by one; the rows below stay.
void ScrollUp(int bottom) {
  for (int r = 0; r + 1 < bottom; ++r) screen[r] = screen[r + 1];
  screen[bottom - 1].fill(Cell{' ', fore, back});
}

void NewLine() {
  curCol = 1;
  // The bottom row scrolls the whole screen; on a short terminal its last
  // row scrolls the rows above it, keeping the row it lacks blank.
  if (curRow == kRows || curRow == shownRows) {
    ScrollUp(curRow);
  } else {
    ++curRow;
  }
  Changed();
}

}  // namespace

std::string Extended(char scan) { return std::string{'\0', scan}; }

void ClearScreen() {
  for (auto& row : screen) row.fill(Cell{' ', fore, back});
  curRow = 1;
  curCol = 1;
  Changed();
}

void SetColour(int fg, int bg) {
  fore = fg & 15;
  back = bg & 7;
  mark = colour::Mark::kNone;
}

void SetColour(int fg, int bg, int bd) {
  SetColour(fg, bg);
  if (border != (bd & 7)) {
    border = bd & 7;
    Changed();
  }
}

void SetMark(colour::Mark m) { mark = m; }

void MoveCursor(int row, int col, bool visible) {
  curRow = row < 1 ? 1 : row > kRows ? kRows : row;
  curCol = col < 1 ? 1 : col > kCols ? kCols : col;
  curVisible = visible;
  Changed();
}

void PutText(std::string_view text) {
  for (char c : text) {
    if (c == kBell) {
      ++bells;
      if (driver) driver->Bell();
      continue;
    }
    if (curCol > kCols) NewLine();
    screen[curRow - 1][curCol - 1] = Cell{static_cast<unsigned char>(c), fore, back, mark};
    ++curCol;
  }
  Changed();
}

void PutLine(std::string_view text) {
  PutText(text);
  NewLine();
}

void PutNumber(int n) {
  // to_string gives the minus sign itself; a blank stands in for a plus.
  std::string s = n < 0 ? std::string() : std::string(" ");
  s += std::to_string(n);
  s += ' ';
  PutText(s);
}

void PutNumberField(std::string_view tmpl, int n) {
  const auto first = tmpl.find('#');
  std::string out(tmpl);
  if (first != std::string_view::npos) {
    auto last = tmpl.find_first_not_of('#', first);
    if (last == std::string_view::npos) last = tmpl.size();
    const std::size_t width = last - first;
    std::string digits = std::to_string(n);
    if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
    out = std::string(tmpl.substr(0, first)) + digits + std::string(tmpl.substr(last));
  }
  PutLine(out);
}

std::string PollKey() {
  if (!pendingScan.empty()) return std::exchange(pendingScan, {});
  if (!script.empty()) {
    std::string k = std::move(script.front());
    script.pop_front();
    return k == kPause ? std::string{} : k;
  }
  return driver ? driver->ReadKey(false) : std::string{};
}

std::string WaitKey() {
  // A pause only means "nothing waiting": a wait passes over it.
  while (!script.empty() && script.front() == kPause) script.pop_front();
  if (!pendingScan.empty() || !script.empty()) return PollKey();
  if (!driver) throw OutOfKeys{};
  return driver->ReadKey(true);
}

char WaitChar() {
  std::string k;
  do k = WaitKey();
  while (k.empty());
  if (k.size() > 1) pendingScan = k.substr(1, 1);
  return k[0];
}

std::string InputLine(std::string_view prompt) {
  PutText(prompt);
  const int row = curRow;
  const int start = curCol;  // the column of the line's first character
  std::string line;
  for (;;) {
    const int end = start + static_cast<int>(line.size());  // the column after the line
    MoveCursor(row, end > kCols ? kCols : end, true);
    // Whole keys: an extended key is not part of a line, and a lone code 0
    // (Ctrl+Space on a terminal) must not take the key after it along.
    const std::string key = WaitKey();
    if (key.size() != 1) continue;
    const char c = key[0];
    if (c == kEnter) break;
    if (c == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        MoveCursor(row, end - 1, true);
        PutText(" ");
      }
      continue;
    }
    if (static_cast<unsigned char>(c) < 32) continue;
    if (end > kCols) continue;  // the line ends with its row, so the row shows all of it
    line += c;
    PutText(std::string_view(&c, 1));
  }
  PutLine();
  return line;
}

// Outside the screen a fixed blank cell, so a read that strays past an edge
// has a defined answer.
Cell CellAt(int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return Cell{};
  return screen[row - 1][col - 1];
}
const std::array<Cell, kCols>& RowAt(int row) { return screen.at(row - 1); }

std::string TextAt(int row, int col, int length) {
  std::string s;
  for (int c = col; c < col + length && c <= kCols; ++c) s += static_cast<char>(CellAt(row, c).ch);
  return s;
}

int CursorRow() { return curRow; }
int CursorCol() { return curCol; }
bool CursorVisible() { return curVisible; }
int Foreground() { return fore; }
int Background() { return back; }
int Border() { return border; }
int BellCount() { return bells; }
unsigned long Generation() { return generation; }

std::string DumpText() {
  std::string s;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const unsigned char ch = CellAt(r, c).ch;
      s += (ch >= 32 && ch < 127) ? static_cast<char>(ch) : '?';
    }
    s += '\n';
  }
  return s;
}

std::string DumpColours() {
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      s += hex[CellAt(r, c).fg];
      s += hex[CellAt(r, c).bg];
    }
    s += '\n';
  }
  return s;
}

void SetShownRows(int rows) { shownRows = rows == kShortRows ? kShortRows : kRows; }
int ShownRows() { return shownRows; }

void QueueKeys(const std::vector<std::string>& keys) { script.insert(script.end(), keys.begin(), keys.end()); }
bool KeysLeft() { return !script.empty() || !pendingScan.empty(); }

void Reset() {
  fore = colour::LightGrey;
  back = colour::Black;
  mark = colour::Mark::kNone;
  border = colour::Black;
  ClearScreen();
  curVisible = true;
  bells = 0;
  flushes = 0;
  script.clear();
  pendingScan.clear();
  shownRows = kRows;
}

void Flush() {
  ++flushes;
  if (driver) driver->Flush();
}
int FlushCount() { return flushes; }

void StopIfInterrupted() {
  if (driver) driver->StopIfInterrupted();
}

void SetDriver(Driver* d) { driver = d; }

}  // namespace console
