// SPDX-License-Identifier: MIT
// zorps-words candidates and simulate: the words of a list that agree with
// the counts of some guesses, the guess that narrows them down best, and how
// many guesses a player needs who always takes it.
#pragma once

#include <cstdint>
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
// exactly its count of letters and are none of the guesses (the game would
// have ended at a guess that was the secret word), in the order given, each
// word once.
std::vector<std::string> Filter(const std::vector<std::string>& list, const std::vector<Clue>& clues);

// The letters of a word as bits, so that two words' common-letter count is
// two AND and two population counts: bit k of the 32-bit field j of `low`
// (j = 0, 1) or `high` (j = 2, 3) says the word holds letter 'A' + k at least
// j + 1 times. A fifth occurrence, possible only in a word of one letter
// repeated, is `five`.
struct LetterMask {
  std::uint64_t low = 0, high = 0;
  bool five = false;
};
LetterMask MaskOf(std::string_view word);
// The common-letter count as the game counts it, on masks.
int CommonLetters(const LetterMask& a, const LetterMask& b);

// How guesses are ranked.
enum class Rule {
  kExpected,   // fewest guesses still needed on average (see Advise)
  kWorstCase,  // fewest words left at worst
};

struct Options {
  Rule rule = Rule::kExpected;
  int jobs = 0;  // threads to use; 0 for one per core
};

// The guess to play next and what it would leave.
struct Advice {
  std::string guess;       // empty when no word agrees with the clues
  bool candidate = false;  // the guess can be the secret word itself
  double wordsLeft = 0;    // words left on average after it (none when it wins)
  int worst = 0;           // the most words that can be left after it
  double guessesLeft = 0;  // guesses still needed on average, this one included (kExpected)
};

// The best guess after `clues` among every word of `list` that was not
// guessed yet. Every secret word that agrees with the clues is taken as
// equally likely. kWorstCase: the fewest words left at worst. kExpected: the
// fewest guesses still needed on average, estimated as 1 + the sum, over the
// counts the guess can show, of (the share of candidates showing it) x (the
// guesses the words showing it still need). Those are 1 for one word, 1.5
// for two, and for more a curve of their number, 1 + 0.8 ln m; then, for the
// 32 guesses that rank best so (fewer where that would count more than 250
// million word pairs), each group of three or more words is valued instead
// by the best such estimate of a guess for that group, one guess further on.
// Ties go to a candidate, which can win at once, then to the earlier word.
Advice Advise(const std::vector<std::string>& list, const std::vector<Clue>& clues, const Options& options = {});

// Games played by always taking Advise's guess.
struct Played {
  int games = 0;
  std::vector<int> byGuesses;  // byGuesses[k]: games won with the k-th guess (k = 1 to 20)
  int unfinished = 0;          // games not won within 20 guesses
  double mean = 0;             // guesses per won game
  int most = 0;                // guesses of the longest won game
};
// Plays every secret word of `secrets` (words of `list`) against `list`.
Played Simulate(const std::vector<std::string>& list, const std::vector<std::string>& secrets,
                const Options& options = {});

// The command: operands are GUESS=COUNT clues, --best, --worst-case and
// --jobs N, in any order, on the list file at `path`. Exit status 0 with
// words, 1 with none (or a list that cannot be read), 2 on a malformed operand.
int Run(const std::string& path, const std::vector<std::string>& operands, std::ostream& out, std::ostream& err);

// zorps-words simulate [--sample N] [--seed S] [--worst-case] [--jobs N].
int RunSimulate(const std::string& path, const std::vector<std::string>& operands, std::ostream& out,
                std::ostream& err);

}  // namespace candidates
