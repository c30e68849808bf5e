// SPDX-License-Identifier: MIT
// simulate: every word of the list (or a sample) played as the secret by
// always taking the helper's guess, and how many guesses the games needed.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>

#include "commands.h"
#include "helper/helper.h"
#include "rules/rules.h"
#include "wordtool.h"

namespace wordtool {

// Builds the secrets from the loaded lexicon, cuts them to a sample if asked, has the helper play
// them all and prints the tally. A list that fails to load or is empty returns 1 before any game.
int Simulate(const std::string& path, const CommandLine& line, std::ostream& out, std::ostream& err) {
  helper::Options options;
  options.jobs = static_cast<int>(line.jobs);
  if (line.worstCase) options.rule = helper::Rule::kWorstCase;
  helper::Lexicon lex;
  if (!LoadLexicon(path, lex, err)) return 1;
  TakeBundledBook(lex, line);
  std::vector<std::string> secrets;
  secrets.reserve(lex.words.size());
  for (const words::Word& w : lex.words) secrets.push_back(words::ToString(w));
  if (secrets.empty()) {
    err << "zorps-words: simulate: the list holds no word\n";
    return 1;
  }
  // A sample of 0, or one no smaller than the list, plays every word in list order: 500 of 500 is
  // not sampled, so no seed is printed.
  const bool sampled = line.sample > 0 && line.sample < static_cast<long long>(secrets.size());
  if (sampled) {
    std::mt19937_64 generator(static_cast<std::uint64_t>(line.seed));
    // Shuffling before the cut picks each list entry at most once; std::shuffle's order may differ
    // between standard libraries, even for one seed.
    std::shuffle(secrets.begin(), secrets.end(), generator);
    secrets.resize(static_cast<std::size_t>(line.sample));
  }
  // Only the secrets were cut; lex still holds the whole list.
  const helper::Played p = helper::Simulate(lex, secrets, rules::kMaxGuesses, options);
  out << p.games << " games" << (sampled ? " (a sample, seed " + std::to_string(line.seed) + ")" : std::string())
      << ", always taking the best guess ("
      << (options.rule == helper::Rule::kWorstCase ? "fewest words left at worst" : "fewest guesses on average")
      << "):\n";
  out << "guesses  games\n";
  for (int k = 1; k <= rules::kMaxGuesses; ++k) {
    // Indexed by the guess count itself, so byGuesses needs an entry at kMaxGuesses.
    if (p.byGuesses[k] == 0) continue;
    char row[32];
    std::snprintf(row, sizeof row, "%7d  %5d\n", k, p.byGuesses[k]);
    out << row;
  }
  out << "mean " << Fixed(p.mean, 3) << ", most " << p.most << ", not won within " << rules::kMaxGuesses << ": "
      << p.unfinished << "\n";
  // Unfinished games leave the status at 0.
  return Flushed(out, err) ? 0 : 1;
}

}  // namespace wordtool
