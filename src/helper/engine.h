// SPDX-License-Identifier: MIT
// What the helper's files share inside the engine: the counting loop, the
// threads, and the rating of guesses. Not for use outside src/helper/.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "helper/helper.h"

namespace helper::engine {

inline constexpr int kLetters = words::kWordLength;
inline constexpr int kCounts = kLetters + 1;  // a guess shows 0 to 5
using Histogram = std::array<int, kCounts>;

// The count `a` and `b` show against each other in the loop's fields.
[[gnu::always_inline]] inline int Shared(Bits a, Bits b) {
  return __builtin_popcountll(a.low & b.low) + __builtin_popcountll(a.high & b.high);
}
// The count a word shows against itself in the loop (5, or 4 for a word of
// one letter, whose fifth occurrence the loop leaves out).
inline int SelfCount(Bits g) { return __builtin_popcountll(g.low) + __builtin_popcountll(g.high); }

// The masks of some words as the counting loop reads them: the low and the
// high fields each in an array of their own, in the words' order, so that the
// loop reads memory in order and can take several words at once.
struct Masks {
  std::vector<std::uint64_t> low, high;
  bool anyHigh = false;  // some word holds a letter three times or more
  Masks() = default;
  Masks(const Lexicon& lex, const std::vector<int>& words) : low(words.size()), high(words.size()) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      const Bits b = lex.bits[static_cast<std::size_t>(words[i])];
      low[i] = b.low;
      high[i] = b.high;
      anyHigh = anyHigh || b.high != 0;
    }
  }
  int size() const { return static_cast<int>(low.size()); }
};

// Adds to `h`, for each count, the words of `words` that share it with `g`.
void CountAll(Bits g, const Masks& words, Histogram& h);
// Sets out[i - first], for each word i of `guesses` from `first` to `last`,
// to how many words of `words` share each count with it. Several guesses
// are counted at once where the processor can: the way when the words are
// few and the guesses many.
void CountEach(const Masks& guesses, int first, int last, const Masks& words, Histogram* out);
// The same packed: field c of packed[i - first] (kPackBits from bit
// kPackBits x c) holds the count of words showing c, for at most kMostPacked words.
inline constexpr int kPackBits = 10;
inline constexpr int kMostPacked = (1 << kPackBits) - 1;
void PackEach(const Masks& guesses, int first, int last, const Masks& words, std::uint64_t* packed);
inline int Field(std::uint64_t packed, int c) { return static_cast<int>((packed >> (kPackBits * c)) & kMostPacked); }

// Guesses still needed on average to find a word among m equally likely
// ones, this guess included, by the rule's curve (advise.cpp).
double GuessesFor(int m);

// Threads to use for `jobs` (0: one per core).
int Jobs(int jobs);
// Threads worth using, at most `jobs`, for an answer on `candidates` words
// of `lex`: about one for every kPairsPerThread word pairs its first count
// makes. A small answer (a few dozen candidates late in a game) runs on
// this thread alone: starting threads would cost more than all its work.
inline constexpr long long kPairsPerThread = 1 << 17;
int ThreadsFor(const Lexicon& lex, std::size_t candidates, int jobs);

// Runs work(0) on this thread and work(1) to work(threads - 1) on others at
// once: threads kept for the process (pool.cpp), or, for work handed out
// inside such work or beside another caller's, threads of its own. Returns
// how many ran (fewer where no more threads could be had), thread numbers
// from 0 up.
int RunOnThreads(int threads, const std::function<void(int)>& work);

// Runs body(i, thread) for i = 0 to count - 1 on up to `jobs` threads (this
// one among them, thread 0), handing out `chunk` indices at a time. Returns
// how many threads ran, so a caller can merge what each thread kept.
template <typename Body>
int ParallelFor(int count, int jobs, int chunk, const Body& body) {
  const int threads = std::max(1, std::min(jobs, (count + chunk - 1) / chunk));
  if (threads == 1) {
    for (int i = 0; i < count; ++i) body(i, 0);
    return 1;
  }
  std::atomic<int> next{0};
  auto work = [&](int thread) {
    for (;;) {
      const int first = next.fetch_add(chunk, std::memory_order_relaxed);
      if (first >= count) return;
      const int last = std::min(count, first + chunk);
      for (int i = first; i < last; ++i) body(i, thread);
    }
  };
  return RunOnThreads(threads, work);
}

// One guess and how it splits the candidates.
struct Rated {
  int index = -1;  // in the lexicon
  bool candidate = false;
  double key = 0;  // what the rule ranks by, the smaller the better
  Histogram h{};
  bool booked = false;  // the opening book's guess
};
// The rule's order: the smaller key, then a candidate, then the earlier word.
inline bool Before(const Rated& a, const Rated& b) {
  if (a.key != b.key) return a.key < b.key;
  if (a.candidate != b.candidate) return a.candidate;
  return a.index < b.index;
}

// The guess the rule picks among the candidates `cand` (positions in list
// order), with or without its play-outs; `guessesLeft` its estimate
// (kExpected). An index of -1 when there is no candidate. The guess depends
// on the set of candidates alone: a word that is none of them and shows them
// all the same count tells nothing and is never rated, and every guess made
// before is such a word.
Rated ChooseBy(const Lexicon& lex, const std::vector<int>& cand, Rule rule, int jobs, bool playOut,
               double& guessesLeft);

// The guesses the rule ranks best for the candidates `cand`, best first, as
// ChooseBy weighs them: the one candidate that tells all apart alone, else
// the leaders one guess further on and, with `playOut`, the leading few
// played out (at most 12 then); `lookedAhead`, when given, receives the
// leaders one guess further on before the play-outs (more of them), or is
// left alone where there is no look-ahead.
std::vector<Rated> RankGuesses(const Lexicon& lex, const std::vector<int>& cand, Rule rule, int jobs, bool playOut,
                               std::vector<Rated>* lookedAhead = nullptr);

// The `keep` guesses of the whole lexicon that rank best by the rule's
// estimate of one guess alone (kExpected), best first.
std::vector<Rated> RateGuesses(const Lexicon& lex, const std::vector<int>& cand, int jobs, std::size_t keep);

// The book's guess for the candidates `cand` (book.cpp): false when the
// lexicon has no book or the book has no sound entry for them.
bool BookChoice(const Lexicon& lex, const std::vector<int>& cand, Rated& rated, double& guessesLeft);

}  // namespace helper::engine
