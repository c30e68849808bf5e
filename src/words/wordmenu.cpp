// SPDX-License-Identifier: MIT
#include <string>
#include <string_view>

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keywait.h"
#include "words/maintain.h"
#include "words/words.h"

namespace words {
namespace {

boxes::BoxRect WordMenuRect;  // this menu's copy of box 10

// The lines of the menu, top to bottom, each with its row offset in box 10.
constexpr boxes::MenuLine kWordMenuLines[] = {
    {"Word List Maintenance", 1},  {"1. View and Delete Words", 3},       {"2. Add Words to List", 5},
    {"3. Return to Main Menu", 7}, {"   Enter number of your choice", 9},
};

// The bell, then a message on a line of its own.
void Refuse(std::string_view message) {
  console::PutText(std::string(1, console::kBell));
  console::PutLine(message);
}

}  // namespace

void WordListMenu() {
  WordMenuRect = boxes::GetBoxRect(boxes::WordMenuBox);
  for (;;) {
    switch (boxes::ShowMenu(boxes::WordMenuBox, WordMenuRect, kWordMenuLines, '1', '3')) {
      case '1': BrowseWords(); break;
      case '2': AddWordsScreen(); break;
      default: SaveWordList(); return;
    }
  }
}

void AddWordsScreen() {
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  console::PutLine();
  console::PutLine("   Enter the words you want to add, one per line.");
  console::PutLine("   Press <Return> at the beginning of a line to end.");
  console::PutLine();
  for (;;) {
    const std::string word = TidyWord(console::InputLine("==> "));
    if (word.empty()) return;
    if (word.size() != kWordLength) {
      Refuse("          Words must be 5 letters long");
    } else if (IsKnownWord(word)) {
      Refuse("          That word is already in the list");
    } else if (ListIsFull()) {
      // At the file's own limit a restart gives no room: only deleting does.
      if (WordCount() + AddedCount() >= kMaxWords) {
        Refuse("          The word list holds the most words a list can hold.");
        console::PutLine("          Deleting words makes room for more.");
      } else {
        Refuse("          The word list is presently full.");
        console::PutLine("          End the program and restart it to add more words");
      }
      console::WaitForKey();
      return;
    } else if (IsWordText(word)) {
      AppendWord(word);
    } else {
      Refuse("         You may not use punctuation or numbers");
    }
  }
}

}  // namespace words
