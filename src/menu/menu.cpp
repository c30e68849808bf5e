#include "menu/menu.h"

#include "console/console.h"
#include "main/play.h"

namespace menu {
namespace {

boxes::BoxRect MenuRect;

void DrawMenu() {
  console::SetColour(15, 1, 1);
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

void PrintCentered(const boxes::BoxRect& box, std::string_view text, int row) {
  const int length = static_cast<int>(text.size());
  const int column = boxes::HalfToEven(2 * box.Left + box.Right - box.Left - length);
  console::MoveCursor(box.Top + row, column, false);
  console::PutText(text);
}

void PrintCenteredInBox(std::string_view text, int row) { PrintCentered(MenuRect, text, row); }

void MainMenu() {
  MenuRect = boxes::GetBoxRect(boxes::MainMenuBox);
  for (;;) {
    DrawMenu();
    char choice;
    do choice = console::WaitChar();
    while (choice < '1' || choice > '4');
    switch (choice) {
      case '1': shell::PlayGame(); break;
      case '2': break;  // the instructions tour
      case '3': break;  // the word list menu
      default: return;
    }
  }
}

}  // namespace menu
