/*
 * Sets the colours before each screen clear and loads the box table before the main menu reads its
 * rectangle.
 */
#include "main/play.h"

#include "boxes/boxes.h"
#include "console/console.h"
#include "menu/menu.h"

namespace shell {

void RunProgram() {
  console::SetColour(15, 1, 1);
  console::ClearScreen();
  boxes::LoadBoxTable();
  menu::MainMenu();
  console::SetColour(7, 0);
  console::ClearScreen();
}

void PlayGame() {}
void PlayOneGame() {}
bool AskPlayAgain() { return false; }

}  // namespace shell
