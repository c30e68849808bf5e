// zorps-words candidates: the words of a list that agree with the counts of
// some guesses, and the guess among them that narrows them down best.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace candidates {

// One guess and the count the game showed for it.
struct Clue {
  std::string guess;  // five letters A-Z
  int count = 0;      // 0 to 5
};

// Reads "GUESS=COUNT": five letters in either case, then a count 0 to 5.
// std::nullopt when malformed, with the reason in `why`.
std::optional<Clue> ParseClue(std::string_view arg, std::string& why);

// The words (five letters A-Z each) that share with every clue's guess
// exactly its count of letters, in the order given, each word once.
std::vector<std::string> Filter(const std::vector<std::string>& list, const std::vector<Clue>& clues);

// The guess among `words` that leaves the fewest of them in the worst case:
// for each possible count, the words other than the guess itself that would
// show it (guessing the secret word itself ends the game). Ties go to the
// earlier word.
struct Best {
  std::string guess;
  int worst = 0;  // the most words that can remain after it
};
Best BestGuess(const std::vector<std::string>& words);

// The command: operands are GUESS=COUNT clues and --best, in any order, on
// the list file at `path`. Exit status 0 with words, 1 with none (or a list
// that cannot be read), 2 on a malformed operand.
int Run(const std::string& path, const std::vector<std::string>& operands, std::ostream& out, std::ostream& err);

}  // namespace candidates
