// SPDX-License-Identifier: MIT
// The word list maintenance screens: the word list menu, the screen for
// adding words and the word browser with deletion.
#pragma once

namespace words {

// The "Word List Maintenance" menu; returns after choice 3, once the list has
// been saved if anything was added or deleted.
void WordListMenu();

// Reads new words one a line until an empty line, or until the list is full.
void AddWordsScreen();

// Pages through the list 160 words at a time; Del deletes the highlighted
// word after a yes/no question. Returns on Esc.
void BrowseWords();

// The browser's page and cells. Cells are numbered 1 to 160 down the columns.
inline constexpr int kPageRows = 20;
inline constexpr int kPageColumns = 8;
inline constexpr int kPageCells = kPageRows * kPageColumns;

// Writes all 160 cells of the page that starts at PageTop.
void ShowWordPage();
// Writes one cell with the highlight (yellow word between » and «) or without it.
void HighlightCell(int cell);
void UnhighlightCell(int cell);
// The position in the list of the word in the page's first cell.
int PageTop();

}  // namespace words
