#include "menu/menu.h"

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keywait.h"
#include "instruct/instruct.h"
#include "play/play.h"
#include "words/maintain.h"

namespace menu {
namespace {

boxes::BoxRect MenuRect;

void DrawMenu() {
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  boxes::DrawFrameWhite(boxes::MainMenuBox);
  PrintCenteredInBox("The Game of Zorps", 1);
  PrintCenteredInBox(kCredit, 2);
  PrintCenteredInBox("1. Play the Game", 5);
  PrintCenteredInBox("2. Instructions", 7);
  PrintCenteredInBox("3. Maintain Word List", 9);
  PrintCenteredInBox("4. Quit", 11);
  PrintCenteredInBox("   Press number of your choice", 14);
}

}  // namespace

void PrintCenteredInBox(std::string_view text, int row) { boxes::PrintCentered(MenuRect, text, row); }

void MainMenu() {
  MenuRect = boxes::GetBoxRect(boxes::MainMenuBox);
  for (;;) {
    DrawMenu();
    switch (console::WaitForChoice('1', '4')) {
      case '1': play::PlayGame(); break;
      case '2': instruct::ShowInstructions(); break;
      case '3': words::WordListMenu(); break;
      default: return;
    }
  }
}

}  // namespace menu
