// SPDX-License-Identifier: MIT
#include "instruct/instruct.h"

#include <array>
#include <span>
#include <string>

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keywait.h"
#include "gueslist/gueslist.h"
#include "guess/guess.h"
#include "knwnlist/knwnlist.h"
#include "msgbox/msgbox.h"
#include "note/note.h"
#include "posslist/posslist.h"
#include "score/score.h"
#include "usedlist/usedlist.h"

namespace instruct {
namespace {

// Paragraphs over the full width start with six blanks (five in the first two
// of the welcome screen) and go on with three; no line is longer than 72.
constexpr std::string_view kWelcome[] = {
    "",
    "                Welcome to The Game of Zorps!",
    "",
    "     The aim of the game is to guess a secret word of five letters that",
    "   the computer has chosen from its list of words.",
    "",
    "     After each guess the computer tells you how many letters your guess",
    "   and the secret word have in common, wherever they stand in the word.",
    "   Letters can repeat: a letter found twice in both words counts twice.",
    "   With logic and a good vocabulary you work out the letters of the",
    "   secret word, and then the word itself, within twenty guesses.",
    "",
    "      The play screen is divided into boxes.  The next screen shows the",
    "   whole play screen, and the screens after it describe its boxes one",
    "   by one.",
};

constexpr std::string_view kYourGuess[] = {
    "      Most of the game is spent typing words of five letters into the",
    "   Your Guess box.  Numbers and punctuation cannot be typed; Backspace",
    "   erases a letter, and Enter sends the guess once all five are typed.",
    "",
    "      Press Esc in the Your Guess box to stop the game.  Answer Y to",
    "   give up and see the secret word, or N to play on.",
    "",
    "      Press Tab in the Your Guess box to move to another box.  The box",
    "   you are in has a red frame.",
};

constexpr std::string_view kKnownLetters[] = {
    "      When you think a letter is in the secret word, move to the Known",
    "   Letters box and type it there; Backspace erases the last one.  Known",
    "   letters show yellow in the guess list and the Possible Letters box.",
    "   A letter that is twice in the word can be typed twice, up to five.",
};

constexpr std::string_view kScore[] = {
    "      The computer keeps your score in the Score box.  You can neither",
    "   move to this box nor change it.",
};

constexpr std::string_view kLeaveKnown[] = {
    "      In the Known Letters box, press Enter (Return) to go back to the",
    "   Your Guess box, or press Tab to move on to a new box, the Possible",
    "   Letters box.",
};

constexpr std::string_view kPossibleLetters[] = {
    "      In the Possible Letters box you cross off the letters you are",
    "   sure are not in the secret word.  Move to the box and type the",
    "   letters to cross off: they turn light blue.  Type a crossed-off",
    "   letter again to make it possible again.  A guess with no letter in",
    "   common with the secret word crosses off all its letters by itself.",
    "",
};

constexpr std::string_view kUntriedLetters[] = {
    "      The computer keeps the Untried Letters box up to date: the letters",
    "   still in white have not been used in any guess yet.",
};

// Beside the guess list: from column 17, the first line of a paragraph
// indented by three, none longer than 62 so that all end by column 78.
constexpr std::string_view kGuessList[] = {
    "   The large box at the side records your guesses: each word",
    "you guessed and how many of its letters are in the secret",
    "word.  Letters you have crossed off show in light blue, known",
    "letters in yellow, and a known letter that is in a guess more",
    "often than in the Known Letters box shows grey there.",
    "",
    "   Study this information well: it is the key to the secret",
    "word.  The dark numbers are the points for guessing the word",
    "with that guess, 100 for the first down to 35.  A guess that",
    "misses adds its count of common letters to the score instead.",
};

constexpr std::string_view kLeavePossible[] = {
    "      In the Possible Letters box, press Return or Enter to go back to",
    "   the Your Guess box, or press Tab to move on to the next box, the",
    "   Notes box.",
};

// The narrow lines left of the Notes box: at most 16 characters, the first
// indented by four blanks and the others by one.
constexpr std::string_view kNotes[] = {
    "    To make", " notes or try", " out different",   " ways of writing", " a word, move to", " this box.  It",
    " has a very", " simple word",  " processor.  Tab", " or Esc takes",    " you back.",
};

constexpr std::string_view kMessageBox[] = {
    "    The box at", " the bottom of", " the screen asks", " you questions", " and gives you", " information.",
};

constexpr std::string_view kWordList[] = {
    "",
    "      The computer has a large list of five-letter words and looks up",
    "   every guess in it.  When you guess a word it does not know, it stops",
    "   and asks whether to add the word to the list.  Answer Y and the word",
    "   is added and taken as your guess; answer N and the computer takes it",
    "   for a typing error and erases it, so that you can type another.",
    "   Words you add may later be chosen as secret words, so add only real",
    "   words, and check their spelling before you answer Y: a misspelt",
    "   word in the list could one day be the word you have to find.",
    "",
    "      Few plurals ending in S are in the list, so a plural guess will",
    "   often bring the question.  Add a plural only if you want it to be",
    "   a secret word some day.",
    "",
    "      The choice 'Maintain Word List' of the main menu shows the whole",
    "   list page by page, and there you can add new words and delete",
    "   words you do not want.",
    "",
    "      Now it is time to start the game. Press any key.",
};

void SetTextColour() { console::SetColour(colour::Text, colour::Background, colour::Background); }

// The boxes above the guess list that several screens draw first.
void TopBoxes() {
  guess::InitGuessBox();
  knwnlist::InitKnownLetters();
  score::InitScore();
  posslist::InitPossibleLetters();
}

// Screens 5 and 6 are drawn over the one before: its red frame goes white.
void KnownLettersWhite() { boxes::DrawFrameWhite(boxes::KnownLettersBox); }
void ScoreWhite() { boxes::DrawFrameWhite(boxes::ScoreBox); }

// What a screen draws before its text, in order.
using Draw = void (*)();

constexpr Draw kWelcomeDraws[] = {SetTextColour, console::ClearScreen};
// The whole play screen, in the order a game starts it.
constexpr Draw kPlayScreenDraws[] = {
    console::ClearScreen,         score::InitScore,           guess::InitGuessBox,           gueslist::InitGuessList,
    usedlist::InitUntriedLetters, knwnlist::InitKnownLetters, posslist::InitPossibleLetters, note::InitNotes,
    msgbox::InitMessageBox};
constexpr Draw kYourGuessDraws[] = {console::ClearScreen, guess::InitGuessBox};
constexpr Draw kKnownLettersDraws[] = {console::ClearScreen, guess::InitGuessBox, knwnlist::InitKnownLetters};
constexpr Draw kScoreDraws[] = {KnownLettersWhite, score::InitScore};
constexpr Draw kLeaveKnownDraws[] = {ScoreWhite};
constexpr Draw kPossibleLettersDraws[] = {console::ClearScreen, TopBoxes};
constexpr Draw kUntriedLettersDraws[] = {console::ClearScreen, TopBoxes, usedlist::InitUntriedLetters};
constexpr Draw kGuessListDraws[] = {console::ClearScreen, TopBoxes, gueslist::InitGuessList};
constexpr Draw kNotesDraws[] = {console::ClearScreen, TopBoxes, usedlist::InitUntriedLetters, note::InitNotes};
constexpr Draw kMessageBoxDraws[] = {console::ClearScreen, TopBoxes, usedlist::InitUntriedLetters, note::InitNotes,
                                     msgbox::InitMessageBox};
constexpr Draw kWordListDraws[] = {console::ClearScreen};

// What a screen waits for once it is drawn.
enum class Wait {
  kPrompt,     // PressAnyKeyOrEsc: Esc ends the tour
  kMessage,    // the play screen: the message line asks for any key
  kClosingKey  // the last screen: any key, Esc included, ends the tour
};

// One screen of the tour: what it draws, the box it frames red beside its
// text (0 for none), the text, and the key it waits for.
struct Step {
  std::span<const Draw> Draws;
  int RedBox = 0;
  ScreenText Text;
  Wait Until = Wait::kPrompt;
};

constexpr auto kSteps = std::to_array<Step>({
    {kWelcomeDraws, 0, {1, 1, kWelcome}, Wait::kPrompt},
    {kPlayScreenDraws, 0, {0, 0, {}}, Wait::kMessage},
    {kYourGuessDraws, boxes::YourGuessBox, {7, 1, kYourGuess}, Wait::kPrompt},
    // Screens 5 and 6 are drawn over this one.
    {kKnownLettersDraws, boxes::KnownLettersBox, {7, 1, kKnownLetters}, Wait::kPrompt},
    {kScoreDraws, boxes::ScoreBox, {12, 1, kScore}, Wait::kPrompt},
    {kLeaveKnownDraws, boxes::KnownLettersBox, {15, 1, kLeaveKnown}, Wait::kPrompt},
    {kPossibleLettersDraws, boxes::PossibleLettersBox, {12, 1, kPossibleLetters}, Wait::kPrompt},
    {kUntriedLettersDraws, boxes::UntriedLettersBox, {17, 1, kUntriedLetters}, Wait::kPrompt},
    {kGuessListDraws, boxes::GuessListBox, {12, 17, kGuessList}, Wait::kPrompt},
    {kPossibleLettersDraws, boxes::PossibleLettersBox, {12, 1, kLeavePossible}, Wait::kPrompt},
    {kNotesDraws, boxes::NotesBox, {11, 1, kNotes}, Wait::kPrompt},
    // The prompt is written over the message box's bottom frame line.
    {kMessageBoxDraws, boxes::MessageBox, {16, 1, kMessageBox}, Wait::kPrompt},
    {kWordListDraws, 0, {1, 1, kWordList}, Wait::kClosingKey},
});
static_assert(kSteps.size() == kScreens);

// Writes a screen's text: line by line down from column 1, or each line at
// its own row when the text stands further right.
void WriteText(const ScreenText& t) {
  if (t.Lines.empty()) return;
  console::MoveCursor(t.Row, t.Col, false);
  if (t.Col == 1) {
    for (std::string_view line : t.Lines) console::PutLine(line);
    return;
  }
  int row = t.Row;
  for (std::string_view line : t.Lines) {
    console::MoveCursor(row++, t.Col, false);
    console::PutText(line);
  }
}

// Waits for the key a screen asks for; true when the tour ends there.
bool WaitAfter(Wait until) {
  switch (until) {
    case Wait::kPrompt: return PressAnyKeyOrEsc();
    case Wait::kMessage:
      msgbox::ShowMessage("Press any key to continue");
      console::WaitForKey();
      return false;
    case Wait::kClosingKey: console::WaitKey(); return true;
  }
  return true;
}

}  // namespace

ScreenText TextOf(int screen) { return kSteps.at(static_cast<std::size_t>(screen - 1)).Text; }

bool PressAnyKeyOrEsc() {
  console::MoveCursor(25, 15, true);
  console::PutText(kPrompt);
  const std::string key = console::WaitKey();
  const bool esc = key == std::string(1, console::kEsc);
  console::MoveCursor(1, 1, false);
  return esc;
}

void ShowInstructions() {
  for (const Step& step : kSteps) {
    for (Draw draw : step.Draws) draw();
    if (step.RedBox != 0) {
      boxes::DrawFrameRed(step.RedBox);
      SetTextColour();
    }
    WriteText(step.Text);
    if (WaitAfter(step.Until)) return;
  }
}

}  // namespace instruct
