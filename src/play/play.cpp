#include "play/play.h"

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keywait.h"
#include "guess/guess.h"
#include "gueslist/gueslist.h"
#include "knwnlist/knwnlist.h"
#include "msgbox/msgbox.h"
#include "note/note.h"
#include "posslist/posslist.h"
#include "score/score.h"
#include "usedlist/usedlist.h"
#include "words/words.h"

namespace play {

void InitPlayScreen() {
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  // The score goes first (the guess list shows the points on offer) and the
  // known letters before the possible letters (which colour them).
  score::InitScore();
  gueslist::InitGuessList();
  guess::InitGuessBox();
  knwnlist::InitKnownLetters();
  posslist::InitPossibleLetters();
  usedlist::InitUntriedLetters();
  note::InitNotes();
  msgbox::InitMessageBox();
}

void PlayGame() {
  do {
    InitPlayScreen();
    words::PickSecretWord();
    PlayOneGame();
  } while (AskPlayAgain());
  words::SaveWordList();
}

void PlayOneGame() {
  for (;;) {
    const std::string g = guess::EnterGuess();
    if (g.size() == words::kWordLength) {
      gueslist::RecordGuess(g);
      if (g == words::GetSecretWord()) {
        boxes::DrawFrameRed(boxes::MessageBox);
        boxes::DrawFrameRed(boxes::ScoreBox);
        msgbox::ShowMessage("You guessed the word!");
        console::WaitForKey();
        return;
      }
    }
    const int n = gueslist::GuessCount();
    if (g.size() == words::kWordLength && n < score::kMaxGuesses) continue;
    boxes::DrawFrameRed(boxes::MessageBox);
    msgbox::ShowMessage("Sorry you didn't guess " + words::GetSecretWord());
    console::WaitForKey();
    return;
  }
}

bool AskPlayAgain() {
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  const boxes::BoxRect box = boxes::GetBoxRect(boxes::PlayAgainBox);
  boxes::DrawFrameWhite(boxes::PlayAgainBox);
  console::MoveCursor(box.Top + 1, box.Left + 2, true);
  console::PutText("Do you want to play another game? ");
  return console::GetYesNo() == 'Y';
}

}  // namespace play
