#include "main/program.h"

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "menu/menu.h"
#include "words/words.h"

namespace shell {

void RunProgram() {
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  words::LoadWordList();
  boxes::LoadBoxTable();
  menu::MainMenu();
  console::SetColour(colour::LightGrey, colour::Black);
  console::ClearScreen();
}

}  // namespace shell
