// SPDX-License-Identifier: MIT
#include "msgbox/msgbox.h"

#include <array>

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"

namespace msgbox {
namespace {

boxes::BoxRect MessageRect;
std::string MessageLineValue;
std::array<std::string, kStackSlots> MessageStack;
int MessageDepthValue = 1;

}  // namespace

void InitMessageBox() {
  MessageRect = boxes::GetBoxRect(boxes::MessageBox);
  // The width leaves out both frame columns; ShowMessage measures this string, so this must run
  // first.
  MessageLineValue.assign(MessageRect.Right - MessageRect.Left - 1, ' ');
  MessageDepthValue = 1;
  for (std::string& slot : MessageStack) slot.clear();
  boxes::DrawFrameWhite(boxes::MessageBox);
}

void ShowMessage(std::string_view text) {
  const int width = static_cast<int>(MessageLineValue.size());
  const int length = static_cast<int>(text.size());
  std::string a;
  // At width 77, a 21-character text leaves 56, so 28 blanks go in front.
  if (length < width) a.assign(boxes::HalfToEven(width - length), ' ');
  a += text;
  // Trailing blanks wipe the previous message, and longer text is cut before the frame column.
  a.resize(width, ' ');
  MessageLineValue = a;
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::MoveCursor(MessageRect.Top + 1, MessageRect.Left + 1, false);
  console::PutText(MessageLineValue);
}

void PushMessage() {
  // With all ten slots taken the line is dropped, and the next pop shows the tenth.
  if (MessageDepthValue > kStackSlots) return;
  MessageStack[MessageDepthValue - 1] = MessageLineValue;
  ++MessageDepthValue;
}

void PopMessage() {
  // Popped slots keep their text, so a pop at depth 1 shows the bottom slot again.
  if (MessageDepthValue > 1) --MessageDepthValue;
  ShowMessage(MessageStack[MessageDepthValue - 1]);
}

const std::string& MessageLine() { return MessageLineValue; }
int MessageDepth() { return MessageDepthValue; }

}  // namespace msgbox
