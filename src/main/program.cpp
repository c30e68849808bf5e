#include "main/program.h"

#include "boxes/boxes.h"
#include "console/console.h"
#include "menu/menu.h"
#include "words/words.h"

namespace shell {

void RunProgram() {
  console::SetColour(15, 1, 1);
  console::ClearScreen();
  words::LoadWordList();
  boxes::LoadBoxTable();
  menu::MainMenu();
  console::SetColour(7, 0);
  console::ClearScreen();
}

}  // namespace shell
