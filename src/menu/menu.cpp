// SPDX-License-Identifier: MIT
#include "menu/menu.h"

#include "boxes/boxes.h"
#include "instruct/instruct.h"
#include "play/play.h"
#include "words/maintain.h"

namespace menu {
namespace {

boxes::BoxRect MenuRect;

// The lines of the menu, top to bottom, each with its row offset in box 9.
constexpr boxes::MenuLine kMenuLines[] = {
    {"The Game of Zorps", 1},
    {kCredit, 2},
    {"1. Play the Game", 5},
    {"2. Instructions", 7},
    {"3. Maintain Word List", 9},
    {"4. Quit", 11},
    {"   Press number of your choice", 14},
};

}  // namespace

void PrintCenteredInBox(std::string_view text, int row) { boxes::PrintCentered(MenuRect, text, row); }

void MainMenu() {
  MenuRect = boxes::GetBoxRect(boxes::MainMenuBox);
  for (;;) {
    switch (boxes::ShowMenu(boxes::MainMenuBox, MenuRect, kMenuLines, '1', '4')) {
      case '1': play::PlayGame(); break;
      case '2': instruct::ShowInstructions(); break;
      case '3': words::WordListMenu(); break;
      default: return;
    }
  }
}

}  // namespace menu
