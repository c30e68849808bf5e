// SPDX-License-Identifier: MIT
// The line mode's commands: each box of the play screen read or changed by
// a command, answered in a line.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keywait.h"
#include "gueslist/gueslist.h"
#include "guess/guess.h"
#include "knwnlist/knwnlist.h"
#include "plain/game.h"
#include "posslist/posslist.h"
#include "rules/rules.h"
#include "score/score.h"
#include "usedlist/usedlist.h"

namespace plain {

namespace {

constexpr int kMaxKnown = 5;  // the Known Letters box's slots

// The letters A to Z of `text`, upper-cased, or "" when it holds anything else.
std::string LettersOf(std::string_view text) {
  // Spaces are skipped, so "a e" gives "AE". One other character discards the whole result, so
  // callers never act on half an argument.
  std::string letters;
  for (const char c : text) {
    if (c == ' ') continue;
    const char upper = console::UpperCase(c);
    if (!console::IsUpperLetter(upper)) return {};
    letters += upper;
  }
  return letters;
}

// Takes plain letters as well as slot strings in which a blank marks an empty slot: "A C" and "AC"
// both come out as "A C", and a string of blanks as "none".
std::string Spaced(std::string_view letters) {
  std::string out;
  for (const char c : letters) {
    if (c == ' ') continue;
    if (!out.empty()) out += ' ';
    out += c;
  }
  return out.empty() ? "none" : out;
}

void SayKnown(Lines& lines) { lines.Say("Known letters: " + Spaced(knwnlist::GetKnownLetters()) + "."); }

// The Known Letters box's own editor changes it, by the keys a player would
// press: every letter erased, the new ones typed, Enter.
void SetKnown(Lines& lines, std::string_view args) {
  const std::string letters = args == "-" ? std::string() : LettersOf(args);
  // LettersOf returns "" for bad input too, so an empty result counts as a request to clear only
  // when the argument was exactly "-". "A1" and "ABCDEF" are both refused before any key is
  // queued.
  if ((letters.empty() && args != "-") || letters.size() > static_cast<std::size_t>(kMaxKnown)) {
    lines.Say("Known letters are up to 5 letters A to Z, or - for none: /known AE");
    return;
  }
  // One backspace for each slot the box can hold, so the old letters go however many there were.
  // The keys are queued before the editor is called, with Enter last.
  std::vector<std::string> keys(kMaxKnown, std::string(1, console::kBackspace));
  for (const char c : letters) keys.emplace_back(1, c);
  keys.emplace_back(1, console::kEnter);
  console::QueueKeys(keys);
  knwnlist::EditKnownLetters();
  SayKnown(lines);
}

void SayCrossed(Lines& lines) { lines.Say("Crossed off: " + LetterList(posslist::GetCrossedOff()) + "."); }

// The Possible Letters box's editor toggles each letter typed, as there.
void ToggleCrossed(Lines& lines, std::string_view args) {
  // A letter given twice is queued twice, and so toggled twice. Bad input and an argument without
  // letters both end in the usage line, with the box left alone.
  const std::string letters = LettersOf(args);
  if (letters.empty()) {
    lines.Say("Give the letters to cross off, or to put back: /cross XYZ");
    return;
  }
  std::vector<std::string> keys;
  for (const char c : letters) keys.emplace_back(1, c);
  keys.emplace_back(1, console::kEnter);
  console::QueueKeys(keys);
  posslist::EditPossibleLetters();
  SayCrossed(lines);
}

void SayUntried(Lines& lines) {
  // Slot k stands for the letter 'A' + k in both strings. A blank in the tried letters means
  // untried, so with only slot 0 filled the list runs from B to Z.
  std::string untried(26, ' ');
  const std::string tried = usedlist::GetTriedLetters();
  for (int k = 0; k < 26; ++k)
    if (tried[static_cast<std::size_t>(k)] == ' ') untried[static_cast<std::size_t>(k)] = static_cast<char>('A' + k);
  lines.Say("Untried letters: " + LetterList(untried) + ".");
}

void SayGuesses(Lines& lines) {
  std::string list;
  for (const rules::Clue& clue : gueslist::Clues())
    list += (list.empty() ? "" : ", ") + Shown(clue.guess) + " " + std::to_string(clue.count);
  lines.Say("Guesses: " + (list.empty() ? std::string("none yet") : list) + ".");
}

void SayPoints(Lines& lines) {
  // The guess about to be made, so after 3 recorded guesses this is 4. The guess loop ends the
  // game at kMaxGuesses, so a command read there never sees a number above it.
  const int next = gueslist::GuessCount() + 1;
  lines.Say("Guess " + std::to_string(next) + " of " + std::to_string(rules::kMaxGuesses) + " finds the word for " +
            std::to_string(rules::PointsForFind(next)) + " points. Score " + std::to_string(score::Score()) + ".");
}

// Notes are kept as typed and pass through Shown only when printed. An argument of exactly "-"
// clears them, so that text can't itself be a note.
void Notes(Lines& lines, GameState& state, std::string_view args) {
  if (args == "-") {
    state.notes.clear();
    lines.Say("Notes cleared.");
  } else if (!args.empty()) {
    if (state.notes.size() >= kMostNotes) {
      lines.Say("The notes are full (" + std::to_string(kMostNotes) + "). /notes - clears them.");
      return;
    }
    state.notes.emplace_back(args);
    lines.Say("Note " + std::to_string(state.notes.size()) + ": " + Shown(args));
  } else if (state.notes.empty()) {
    lines.Say("Notes: none. /note TEXT adds one.");
  } else {
    for (std::size_t n = 0; n < state.notes.size(); ++n)
      lines.Say("Note " + std::to_string(n + 1) + ": " + Shown(state.notes[n]));
  }
}

// The hint's two lines as the screen shows them, without the key that
// brings the second there.
void Hint(Lines& lines, GameState& state) {
  // Record copies this flag into the game's history entry. Nothing here resets it, so one hint
  // marks the game to its end.
  state.hinted = true;
  std::vector<helper::Clue> clues;
  for (const rules::Clue& clue : gueslist::Clues()) clues.push_back({clue.guess, clue.count});
  std::string count = guess::HintText(1, clues);
  if (const auto key = count.find(" <"); key != std::string::npos) count.resize(key);
  lines.Say(Shown(count));
  lines.Say(Shown(guess::HintText(2, clues)));
}

// Only the text: Command matches the names itself, so a new command needs a branch there and a
// line here.
constexpr const char* kHelp[] = {
    "Type a 5-letter word to guess it. Commands:",
    "/known shows the known letters; /known AE sets them; /known - empties them.",
    "/cross XYZ crosses letters off, or puts crossed-off ones back; /crossed shows them.",
    "/untried shows the letters no guess has used yet.",
    "/guesses shows the guesses with their letters in common.",
    "/note TEXT adds a note; /notes shows them; /notes - clears them.",
    "/points shows the points on offer for the next guess and the score.",
    "/hint (or ?) shows how many words fit every clue and the helper's best guess.",
    "/stop gives the game up; /help shows this.",
};

}  // namespace

std::string LetterList(const std::string& slots) { return Spaced(slots); }

// Only the first character that isn't a space decides, in either case: "  yes" is Y and "nope" is
// N. A blank line asks again, and the end of the input counts as no.
bool AskYesNo(Lines& lines, std::string_view question) {
  lines.Say(question);
  for (;;) {
    const std::optional<std::string> answer = lines.Read();
    if (!answer) return false;
    const auto start = answer->find_first_not_of(' ');
    const char c = start == std::string::npos ? '\0' : console::UpperCase((*answer)[start]);
    if (c == 'Y' || c == 'N') return c == 'Y';
    lines.Say("Answer Y or N.");
  }
}

// The line must be "?" or start with '/', since the first character is dropped unseen; NextGuess
// checks this and trims the line. The "?" becomes "/hint" first so that the same cut fits both.
Asked Command(Lines& lines, GameState& state, std::string_view line) {
  if (line == "?") line = "/hint";
  line.remove_prefix(1);
  const auto space = line.find(' ');
  // A copy, so that only the name is lower-cased: "/NOTE Try E" gives "note" and keeps "Try E" as
  // typed.
  std::string name(line.substr(0, space));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Without a space there are no arguments. The test is needed because npos + 1 wraps to 0, which
  // would pass the command's name as its own argument.
  std::string_view args = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  while (!args.empty() && args.front() == ' ') args.remove_prefix(1);
  while (!args.empty() && args.back() == ' ') args.remove_suffix(1);
  if (name == "known") {
    args.empty() ? SayKnown(lines) : SetKnown(lines, args);
  } else if (name == "cross") {
    ToggleCrossed(lines, args);
  } else if (name == "crossed") {
    SayCrossed(lines);
  } else if (name == "untried") {
    SayUntried(lines);
  } else if (name == "guesses") {
    SayGuesses(lines);
  } else if (name == "note" || name == "notes") {
    Notes(lines, state, args);
  } else if (name == "points" || name == "score") {
    SayPoints(lines);
  } else if (name == "hint") {
    Hint(lines, state);
  } else if (name == "stop") {
    // The one path to kGiveUp; NextGuess turns it into an empty word, which ends the game as given
    // up. Every other command returns kGoOn and uses up no guess.
    if (AskYesNo(lines, "Do you really want to stop?")) return Asked::kGiveUp;
    lines.Say("The game goes on.");
  } else if (name == "help") {
    for (const char* text : kHelp) lines.Say(text);
  } else {
    lines.Say("Unknown command /" + Shown(name) + ". /help lists the commands.");
  }
  return Asked::kGoOn;
}

}  // namespace plain
