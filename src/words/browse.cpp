// SPDX-License-Identifier: MIT
#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "console/glyphs.h"
#include "console/keywait.h"
#include "msgbox/msgbox.h"
#include "words/maintain.h"
#include "words/words.h"

namespace words {
namespace {

int PageTopValue = 1;  // the list position shown in cell 1

constexpr int kFirstRow = 2;      // screen row of grid row 0
constexpr int kColumnWidth = 10;  // screen columns from one grid column to the next
constexpr int kWordOffset = 3;    // first column of a word in grid column 0
constexpr int kMarkOffset = 2;    // column of the » before it

const char* const kKeyHelp = "Use arrows, PgUp and PgDn, Del to delete, Esc to end";

// The entry at a position; a position past the store (never on a loaded list,
// whose capacity is at least 200) shows as a free one.
std::string EntryText(int position) {
  if (position < 1 || position > Capacity()) return std::string(kWordLength, '\0');
  return ToString(Entry(position));
}

// Keeps the page inside the list: a last page shows exactly the last 160
// entries, and a short list is one page from position 1.
void ClampPageTop() {
  const int last = WordCount() + AddedCount() - (kPageCells - 1);
  if (last < PageTopValue) PageTopValue = last;
  if (PageTopValue < 1) PageTopValue = 1;
}

// Del on the selected cell: asks, and on Y marks the entry deleted.
void DeleteCell(int cell) {
  HighlightCell(cell);
  const int position = PageTopValue + cell - 1;
  msgbox::PushMessage();
  msgbox::ShowMessage("Do you want to delete " + EntryText(position) + "?");
  const char answer = console::GetYesNo();
  msgbox::PopMessage();
  UnhighlightCell(cell);
  if (answer == 'Y') {
    if (position <= Capacity()) DeleteEntry(position);
    ShowWordPage();
  }
}

// Writes a cell's marks and word in the given colour.
void WriteCell(int cell, int fg, char before, char after) {
  int row = cell % kPageRows;
  if (row == 0) row = kPageRows;
  const int column = (cell - 1) / kPageRows;
  console::MoveCursor(kFirstRow + row - 1, kColumnWidth * column + kMarkOffset, false);
  console::SetColour(fg, colour::Background, colour::Background);
  // Built by appends: GCC 12 warns -Wrestrict, wrongly, on a chain of + with a one-character string.
  std::string text(1, before);
  text += EntryText(PageTopValue + cell - 1);
  text += after;
  console::PutText(text);
}

}  // namespace

int PageTop() { return PageTopValue; }

void ShowWordPage() {
  for (int c = 0; c < kPageColumns; ++c) {
    for (int r = 0; r < kPageRows; ++r) {
      console::MoveCursor(r + kFirstRow, kColumnWidth * c + kWordOffset, false);
      console::PutText(EntryText(PageTopValue + kPageRows * c + r));
    }
  }
}

void HighlightCell(int cell) {
  WriteCell(cell, colour::Known, glyph::MarkLeft, glyph::MarkRight);
  console::SetColour(colour::Text, colour::Background, colour::Background);
}

void UnhighlightCell(int cell) { WriteCell(cell, colour::Text, ' ', ' '); }

void BrowseWords() {
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  msgbox::InitMessageBox();
  msgbox::ShowMessage(kKeyHelp);
  PageTopValue = 1;
  for (;;) {
    // A new page, with cell 1 selected.
    ClampPageTop();
    ShowWordPage();
    int cell = 1;
    bool newPage = false;
    while (!newPage) {
      if (cell < 1) cell += kPageCells;
      if (cell > kPageCells) cell -= kPageCells;
      HighlightCell(cell);
      const std::string key = console::WaitKey();
      if (key.size() == 1 && key[0] == console::kEsc) return;  // the highlight stays; the menu clears the screen
      if (key.size() != 2) continue;
      UnhighlightCell(cell);
      switch (key[1]) {
        case console::kPgUp:
          PageTopValue -= kPageCells;
          newPage = true;
          break;
        case console::kPgDn:
          PageTopValue += kPageCells;
          newPage = true;
          break;
        case console::kUp: --cell; break;
        case console::kDown: ++cell; break;
        case console::kLeft: cell -= kPageRows; break;
        case console::kRight: cell += kPageRows; break;
        case console::kHome: cell = 1; break;
        case console::kEnd: cell = kPageCells; break;
        case console::kDel: DeleteCell(cell); break;
        default: HighlightCell(cell); break;
      }
    }
  }
}

}  // namespace words
