// SPDX-License-Identifier: MIT
// Games played by always taking the helper's guess, every secret word of a
// level of the game tree played at once.
#include <array>

#include "helper/engine.h"
#include "helper/helper.h"

namespace helper {
namespace {

using engine::kCounts;
using engine::Rated;

// A state of play: the words that agree with every count so far and the
// secret words played that reach it (the guesses made need not be kept: the
// rule never plays a word that tells nothing).
struct Node {
  std::vector<int> cand, secrets;
};

// The state before the first guess: every word a candidate, and the words of
// `secrets` found in the lexicon, each once.
Node FirstNode(const Lexicon& lex, const std::vector<std::string>& secrets) {
  Node first;
  first.cand.reserve(lex.words.size());
  for (int i = 0; i < lex.size(); ++i) first.cand.push_back(i);
  std::vector<char> chosen(lex.words.size(), 0);
  for (const std::string& s : secrets)
    if (const int at = Find(lex, s); at >= 0) chosen[at] = 1;
  for (int i = 0; i < lex.size(); ++i)
    if (chosen[i]) first.secrets.push_back(i);
  return first;
}

// The guess for each state of `level`. A large state gets every thread to
// itself; the many small ones are shared out whole.
std::vector<Rated> PickGuesses(const Lexicon& lex, const std::vector<Node>& level, const Options& options, int jobs) {
  std::vector<Rated> picks(level.size());
  auto choose = [&](int i, int threads) {
    double unused = 0;
    picks[i] = engine::ChooseBy(lex, level[i].cand, options.rule, threads, options.playOut, unused);
  };
  constexpr double kLargeWork = 1e6;  // word pairs counted
  std::vector<int> small;
  for (int i = 0; i < static_cast<int>(level.size()); ++i) {
    if (static_cast<double>(level[i].cand.size()) * static_cast<double>(lex.words.size()) >= kLargeWork)
      choose(i, jobs);
    else
      small.push_back(i);
  }
  engine::ParallelFor(static_cast<int>(small.size()), jobs, 1, [&](int k, int) { choose(small[k], 1); });
  return picks;
}

// Plays guess number `guess`, the word `g`, in the state `node`: the secret
// words it finds are counted in `played` (their guesses added to
// `guessesOfWon`), the others go on in the states of `next`, one for each
// count shown.
void PlayGuess(const Lexicon& lex, const Node& node, int g, int guess, Played& played, long long& guessesOfWon,
               std::vector<Node>& next) {
  const Bits gb = lex.bits[g];
  std::array<Node, kCounts> children;
  for (int w : node.cand)
    if (w != g) children[engine::Shared(gb, lex.bits[w])].cand.push_back(w);
  for (int s : node.secrets) {
    if (s == g) {
      ++played.byGuesses[guess];
      guessesOfWon += guess;
      played.most = std::max(played.most, guess);
      continue;
    }
    children[engine::Shared(gb, lex.bits[s])].secrets.push_back(s);
  }
  for (Node& child : children) {
    if (child.secrets.empty()) continue;
    next.push_back(std::move(child));
  }
}

}  // namespace

Played Simulate(const Lexicon& lex, const std::vector<std::string>& secrets, int guessLimit, const Options& options) {
  const int jobs = engine::Jobs(options.jobs);
  Played played;
  played.byGuesses.assign(static_cast<std::size_t>(std::max(guessLimit, 0)) + 1, 0);
  std::vector<Node> level;
  level.push_back(FirstNode(lex, secrets));
  played.games = static_cast<int>(level[0].secrets.size());
  if (played.games == 0) return played;
  long long guessesOfWon = 0;
  for (int guess = 1; guess <= guessLimit && !level.empty(); ++guess) {
    const std::vector<Rated> picks = PickGuesses(lex, level, options, jobs);
    std::vector<Node> next;
    for (std::size_t i = 0; i < level.size(); ++i)
      PlayGuess(lex, level[i], picks[i].index, guess, played, guessesOfWon, next);
    level = std::move(next);
  }
  for (const Node& node : level) played.unfinished += static_cast<int>(node.secrets.size());
  const int won = played.games - played.unfinished;
  played.mean = won > 0 ? static_cast<double>(guessesOfWon) / won : 0;
  return played;
}

Played Simulate(const std::vector<std::string>& list, const std::vector<std::string>& secrets, int guessLimit,
                const Options& options) {
  return Simulate(MakeLexicon(list), secrets, guessLimit, options);
}

}  // namespace helper
