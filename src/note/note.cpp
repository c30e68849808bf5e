// SPDX-License-Identifier: MIT
#include "note/note.h"

#include <string>

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "msgbox/msgbox.h"

namespace note {
namespace {

boxes::BoxRect NoteRect;
// Where the next typed character goes. The row runs from the title row to the
// last interior row; the column from the first interior column to Right, the
// frame column, which is reached only by typing into the column before it.
int NoteRow = 0;
int NoteCol = 0;

constexpr unsigned char kFirstPrintable = 32;

int FirstCol() { return NoteRect.Left + 1; }
int LastCol() { return NoteRect.Right - 1; }
int TopRow() { return NoteRect.Top + 1; }
int LastRow() { return NoteRect.Bottom - 1; }

// A one-character key: writes a character, or acts on Enter and Backspace.
void TypeKey(char key) {
  if (static_cast<unsigned char>(key) >= kFirstPrintable) {
    if (NoteCol < NoteRect.Right) {
      console::PutText(std::string(1, key));  // shown through the code page 437 table
      ++NoteCol;
    }
  } else if (key == console::kEnter) {
    NoteCol = FirstCol();
    if (NoteRow < LastRow()) ++NoteRow;
  } else if (key == console::kBackspace && NoteCol > FirstCol()) {
    --NoteCol;
    console::MoveCursor(NoteRow, NoteCol, false);
    console::PutText(" ");
  }
}

// An extended key: the arrows move the cursor, nothing else happens.
void MoveByScan(char scan) {
  if (scan == console::kLeft && NoteCol > FirstCol()) --NoteCol;
  if (scan == console::kRight && NoteCol < LastCol()) ++NoteCol;
  if (scan == console::kUp && NoteRow > TopRow()) --NoteRow;
  if (scan == console::kDown && NoteRow < LastRow()) ++NoteRow;
}

}  // namespace

void InitNotes() {
  NoteRect = boxes::GetBoxRect(boxes::NotesBox);
  NoteRow = NoteRect.Top + 2;
  NoteCol = FirstCol();
  boxes::DrawFrameWhite(boxes::NotesBox);
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::MoveCursor(NoteRect.Top + 1, NoteRect.Left + 1, false);
  console::PutText("Notes:");
}

void EditNotes() {
  msgbox::ShowMessage("Move with arrows, erase with backspace, <TAB> or <ESC> to leave");
  boxes::DrawFrameRed(boxes::NotesBox);
  for (;;) {
    console::SetColour(colour::Placeholder, colour::Background, colour::Background);
    console::MoveCursor(NoteRow, NoteCol, true);
    const std::string key = console::WaitKey();
    console::SetColour(colour::Text, colour::Background, colour::Background);
    if (key.size() == 1 && (key[0] == console::kTab || key[0] == console::kEsc)) {
      boxes::DrawFrameWhite(boxes::NotesBox);
      return;
    }
    if (key.size() == 1) {
      TypeKey(key[0]);
    } else if (key.size() == 2 && key[0] == '\0') {
      MoveByScan(key[1]);
    }
  }
}

}  // namespace note
