// A play screen drawn the way a game draws it, for scenarios that drive one
// box's editor directly. The word list holds HELLO alone, so it is the secret.
#pragma once

#include <gtest/gtest.h>

#include "boxes/boxes.h"
#include "console/console.h"
#include "guess/guess.h"
#include "gueslist/gueslist.h"
#include "knwnlist/knwnlist.h"
#include "msgbox/msgbox.h"
#include "note/note.h"
#include "play/play.h"
#include "posslist/posslist.h"
#include "score/score.h"
#include "usedlist/usedlist.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

class PlayScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Reset();
    boxes::LoadBoxTable();
    LoadList({"HELLO"});
    words::PickSecretWord();
    play::InitPlayScreen();
  }
  static int FrameColour(int box) {
    const boxes::BoxRect b = boxes::GetBoxRect(box);
    return console::CellAt(b.Top, b.Left).fg;
  }
  // The boxes of the play screen whose frame is red.
  static std::vector<int> RedFrames() {
    std::vector<int> red;
    for (int box = boxes::GuessListBox; box <= boxes::MessageBox; ++box)
      if (FrameColour(box) == 4) red.push_back(box);
    return red;
  }
  static std::string Message() {
    const std::string line = console::TextAt(24, 2, 77);
    const auto first = line.find_first_not_of(' ');
    return first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(' ') - first + 1);
  }
  // The colour of a letter in the alphabet row of the Possible (row 9) or
  // Untried (row 14) box: letter d at column 19 + 2d.
  static int PossibleColour(char letter) { return console::CellAt(9, 19 + 2 * (letter - 'A' + 1)).fg; }
  static int UntriedColour(char letter) { return console::CellAt(14, 19 + 2 * (letter - 'A' + 1)).fg; }
  TempWorkDir dir;
};
