// SPDX-License-Identifier: MIT
// The deduction helper's engine: the words of a list that agree with the
// counts of some guesses, the guess that narrows them down best, and how many
// guesses a player needs who always takes it. The game's hint and the word
// list tool both ask it; it knows no screen and no file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "words/words.h"

namespace helper {

namespace engine {
struct Cache;
}
struct Book;

// One guess and the count the game showed for it.
struct Clue {
  std::string guess;  // five letters A-Z
  int count = 0;      // 0 to 5
};

// Reads "GUESS=COUNT": five letters in either case, then a count 0 to 5.
// std::nullopt when malformed, with the reason in `why`.
std::optional<Clue> ParseClue(std::string_view arg, std::string& why);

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

// A list made ready for the helper: its words of the form A-Z, each once, in
// the list's order, with their masks. The helper names words by their
// position here.
// The counting loop reads `bits`, a mask without `five`: two different
// words never both hold one letter five times, so only a word against itself
// needs it, and the helper knows that count without counting.
struct Bits {
  std::uint64_t low, high;
};
struct Lexicon {
  std::vector<words::Word> words;
  std::vector<Bits> bits;
  std::vector<int> sorted;     // the positions in word order, for Find
  std::vector<double> weight;  // weight[m]: m x the guesses m words still need (the rule's curve)
  // What the helper worked out for sets of candidates of these words, shared
  // by the copies of the lexicon and by every thread (src/helper/cache.h).
  std::shared_ptr<engine::Cache> cache;
  // The opening book taken for these words (helper/book.h), or none: the
  // guesses a deep search chose near the start of a game, which Advise and
  // Simulate play instead of working them out.
  std::shared_ptr<const Book> book;
  int size() const { return static_cast<int>(words.size()); }
};
Lexicon MakeLexicon(std::span<const words::Word> list);
Lexicon MakeLexicon(const std::vector<std::string>& list);
// The position of `word`, or -1.
int Find(const Lexicon& lex, std::string_view word);

// The positions of the words that share with every clue's guess exactly its
// count of letters and are none of the guesses (the game would have ended at
// a guess that was the secret word), in list order.
std::vector<int> Candidates(const Lexicon& lex, const std::vector<Clue>& clues);
// The same as words.
std::vector<std::string> Filter(const std::vector<std::string>& list, const std::vector<Clue>& clues);

// How guesses are ranked.
enum class Rule {
  kExpected,   // fewest guesses still needed on average (see Advise)
  kWorstCase,  // fewest words left at worst
};

struct Options {
  Rule rule = Rule::kExpected;
  int jobs = 0;         // threads to use; 0 for one per core
  bool playOut = true;  // kExpected: play the leading guesses out (slower, stronger)
};

// The guess to play next and what it would leave.
struct Advice {
  std::string guess;       // empty when no word agrees with the clues
  bool candidate = false;  // the guess can be the secret word itself
  double wordsLeft = 0;    // words left on average after it (none when it wins)
  int worst = 0;           // the most words that can be left after it
  double guessesLeft = 0;  // guesses still needed on average, this one included (kExpected)
  bool booked = false;     // the guess is the opening book's (Lexicon::book)
};

// The best guess after `clues` among every word of the list that was not
// guessed yet, every secret word that agrees with the clues taken as equally
// likely. kWorstCase: the fewest words left at worst. kExpected: the fewest
// guesses still needed on average; docs/helper.md gives the rule. Ties go to
// a candidate, which can win at once, then to the earlier word.
Advice Advise(const Lexicon& lex, const std::vector<Clue>& clues, const Options& options = {});
Advice Advise(const std::vector<std::string>& list, const std::vector<Clue>& clues, const Options& options = {});

// Games played by always taking Advise's guess.
struct Played {
  int games = 0;
  std::vector<int> byGuesses;  // byGuesses[k]: games won with the k-th guess (k = 1 to the limit)
  int unfinished = 0;          // games not won within the limit
  double mean = 0;             // guesses per won game
  int most = 0;                // guesses of the longest won game
};
// Plays every secret word of `secrets` (words of the list; others are left
// out) with at most `guessLimit` guesses each.
Played Simulate(const Lexicon& lex, const std::vector<std::string>& secrets, int guessLimit,
                const Options& options = {});
Played Simulate(const std::vector<std::string>& list, const std::vector<std::string>& secrets, int guessLimit,
                const Options& options = {});

}  // namespace helper
