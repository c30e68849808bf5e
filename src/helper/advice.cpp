// SPDX-License-Identifier: MIT
// The advice for the clues of a game: the rule's guess for their
// candidates, and what it leaves.
#include "helper/engine.h"
#include "helper/helper.h"

namespace helper {
namespace {

Advice MakeAdvice(const Lexicon& lex, const engine::Rated& r, int n, double guessesLeft) {
  Advice a;
  if (r.index < 0) return a;
  a.guess = words::ToString(lex.words[r.index]);
  a.candidate = r.candidate;
  a.booked = r.booked;
  double squares = 0;
  for (int c = 0; c < engine::kCounts; ++c) {
    squares += static_cast<double>(r.h[c]) * r.h[c];
    a.worst = std::max(a.worst, r.h[c]);
  }
  a.wordsLeft = n > 0 ? squares / n : 0;
  a.guessesLeft = guessesLeft;
  return a;
}

}  // namespace

Advice Advise(const Lexicon& lex, const std::vector<Clue>& clues, const Options& options) {
  const std::vector<int> cand = Candidates(lex, clues);
  if (cand.empty()) return Advice{};
  double guessesLeft = 0;
  const int threads = engine::ThreadsFor(lex, cand.size(), engine::Jobs(options.jobs));
  const engine::Rated r = engine::ChooseBy(lex, cand, options.rule, threads, options.playOut, guessesLeft);
  return MakeAdvice(lex, r, static_cast<int>(cand.size()), guessesLeft);
}

Advice Advise(const std::vector<std::string>& list, const std::vector<Clue>& clues, const Options& options) {
  return Advise(MakeLexicon(list), clues, options);
}

}  // namespace helper
