// SPDX-License-Identifier: MIT
// The Notes box (box 7): a scratch pad in overwrite mode. The text lives only
// on the screen; the module keeps just the note cursor.
#pragma once

namespace note {

// Draws the empty box and puts the note cursor at its starting cell.
void InitNotes();
// The box's keyboard loop; returns on Tab or Esc.
void EditNotes();

}  // namespace note
