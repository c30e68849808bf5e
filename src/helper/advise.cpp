// SPDX-License-Identifier: MIT
// The rule that picks the next guess: an estimate of each guess from how it
// splits the candidates, a look one guess further on for the most promising,
// and for the leading few the rest of the game played out.
#include <cmath>

#include "helper/cache.h"
#include "helper/engine.h"
#include "helper/helper.h"

namespace helper {
namespace engine {
namespace {

// Guesses still needed on average to find a word among m equally likely
// ones, this guess included: exact for 1 and 2 words, and for more a curve
// 1 + 0.8 ln m, which gives 1.55 at two words, near the exact 1.5, and the
// 6.4 or so guesses that games on the bundled list of about 2,400 words need.
constexpr double kCurveBase = 1.0;
constexpr double kCurveSlope = 0.8;

// The guesses needed after a guess that splits n candidates as `h` shows
// (the guess itself, when it is the secret word, wins with this guess).
double Estimate(const Lexicon& lex, const Histogram& h, int n) {
  double sum = 0;
  for (int c = 0; c < kCounts; ++c) sum += lex.weight[h[c]];
  return 1 + sum / n;
}

// The sum Estimate divides, from packed counts (PackEach): in the same order,
// so that 1 + WeightOf / n is Estimate to the last bit.
double WeightOf(const Lexicon& lex, std::uint64_t packed) {
  double sum = 0;
  for (int c = 0; c < kCounts; ++c) sum += lex.weight[Field(packed, c)];
  return sum;
}

// Whether a guess that split the candidates as `h` shows leaves at most one
// word whatever the count: a candidate so is the best guess there can be.
bool TellsAllApart(const Histogram& h) {
  return std::all_of(h.begin(), h.end(), [](int k) { return k <= 1; });
}

// How many of the best guesses by that estimate are looked at one guess
// further on, each group they leave valued by the best estimate of a guess
// for it. Each costs the list's words x the candidates in word pairs
// counted, so fewer are looked at where that would pass kLookaheadPairs (none
// at all with no clue on a list of 32,767 words, where one guess counts 1.07
// billion pairs).
constexpr int kLookahead = 32;
constexpr double kLookaheadPairs = 2.5e8;

// How many of the guesses that rank best one guess further on are then
// played out to the end, every candidate the secret in turn, by the rule
// without this step and with kPlayOutLookahead guesses looked at one further
// on; and the most candidates for which that is done. On the bundled list
// (simulate, docs/helper.md): no play-out 6.438 guesses on average; 12 of
// them up to 400 candidates 6.387, up to 1,000 6.382; 16 or 24, or 16 looked
// further on inside, gain no more than 0.002 for up to twice the time.
constexpr int kPlayOuts = 12;
constexpr int kPlayOutMost = 1000;
constexpr int kPlayOutLookahead = 8;
// A played-out game always ends: each guess is a candidate or splits the
// candidates (ChooseBy), so every group it leaves is smaller than the last.

// Keeps the `keep` best of the guesses offered, in the rule's order.
struct Leaders {
  std::vector<Rated> best;
  std::size_t keep = 1;
  void Offer(const Rated& r) {
    if (best.size() == keep && !Before(r, best.back())) return;
    auto at = std::upper_bound(best.begin(), best.end(), r, Before);
    best.insert(at, r);
    if (best.size() > keep) best.pop_back();
  }
};

// Guesses counted at a time (CountEach), and handed to a thread at a time.
constexpr int kBlock = 64;

// The `keep` best guesses against the candidates `cand`, each
// thread keeping only its own best, merged at the end.
std::vector<Rated> RateAll(const Lexicon& lex, const std::vector<int>& cand, const std::vector<char>& isCand, Rule rule,
                           int jobs, std::size_t keep) {
  const int n = static_cast<int>(cand.size());
  const Masks cb(lex, cand);
  std::vector<Leaders> kept(static_cast<std::size_t>(std::max(1, jobs)));
  for (Leaders& l : kept) l.keep = keep;
  const int blocks = (lex.size() + kBlock - 1) / kBlock;
  const int threads = ParallelFor(blocks, jobs, 1, [&](int b, int thread) {
    const int first = b * kBlock, last = std::min(lex.size(), first + kBlock);
    std::array<Histogram, kBlock> hs;
    CountEach(lex.cache->every, first, last, cb, hs.data());
    Leaders& mine = kept[thread];
    for (int g = first; g < last; ++g) {
      Histogram& h = hs[static_cast<std::size_t>(g - first)];
      const bool candidate = isCand[g] != 0;
      if (candidate) --h[SelfCount(lex.bits[g])];
      const int most = *std::max_element(h.begin(), h.end());
      if (!candidate && most == n) continue;  // tells nothing
      const double key = rule == Rule::kWorstCase ? most : Estimate(lex, h, n);
      if (mine.best.size() == mine.keep && key > mine.best.back().key) continue;  // not among the best
      mine.Offer(Rated{g, candidate, key, h});
    }
  });
  Leaders all;
  all.keep = keep;
  for (int t = 0; t < threads; ++t)
    for (const Rated& r : kept[t].best) all.Offer(r);
  return all.best;
}

// The least estimate a guess that is none of m candidates can have: the
// candidates split as evenly as the counts allow.
double FewestAfterOther(const Lexicon& lex, int m) {
  double sum = 0;
  for (int c = 0; c < kCounts; ++c) sum += lex.weight[(m + c) / kCounts];
  return 1 + sum / m;
}

// The fewest guesses the words `group` still need by the estimate of the
// best guess for them. A word that tells nothing can never be that guess (a
// word of the group does better), so none needs leaving out.
double BestEstimateOf(const Lexicon& lex, const std::vector<int>& group) {
  const int m = static_cast<int>(group.size());
  const Masks gb(lex, group);
  // The group's own words first: one that tells the others apart is the
  // best there can be, and ends the search.
  double best = 1e300;
  std::vector<Histogram> own(group.size());
  CountEach(gb, 0, m, gb, own.data());
  for (int i = 0; i < m; ++i) {
    Histogram& h = own[static_cast<std::size_t>(i)];
    --h[SelfCount(lex.bits[group[i]])];
    if (TellsAllApart(h)) return Estimate(lex, h, m);
    best = std::min(best, Estimate(lex, h, m));
  }
  // No other guess can do better than splitting the group as evenly as six counts can.
  if (best <= FewestAfterOther(lex, m)) return best;
  std::vector<char> inGroup(lex.words.size(), 0);
  for (int w : group) inGroup[w] = 1;
  if (m <= kMostPacked) {
    // The least sum over the other words, then the estimate it gives: the
    // estimate grows with the sum, so this is the least estimate.
    double least = 1e300;
    std::array<std::uint64_t, kBlock> packed{};
    for (int first = 0; first < lex.size(); first += kBlock) {
      const int last = std::min(lex.size(), first + kBlock);
      PackEach(lex.cache->every, first, last, gb, packed.data());
      for (int g = first; g < last; ++g)
        if (!inGroup[g]) least = std::min(least, WeightOf(lex, packed[static_cast<std::size_t>(g - first)]));
    }
    return std::min(best, 1 + least / m);
  }
  std::array<Histogram, kBlock> hs;
  for (int first = 0; first < lex.size(); first += kBlock) {
    const int last = std::min(lex.size(), first + kBlock);
    CountEach(lex.cache->every, first, last, gb, hs.data());
    for (int g = first; g < last; ++g)
      if (!inGroup[g]) best = std::min(best, Estimate(lex, hs[static_cast<std::size_t>(g - first)], m));
  }
  return best;
}

// The same, worked out once for each group.
double BestEstimate(const Lexicon& lex, const std::vector<int>& group) {
  if (group.size() <= 2) return GuessesFor(static_cast<int>(group.size()));
  if (const auto known = lex.cache->estimates.Find(group)) return *known;
  const double value = BestEstimateOf(lex, group);
  lex.cache->estimates.Put(group, value);
  return value;
}

// The candidates of `at` other than `guess`, grouped by the count they show against it.
std::array<std::vector<int>, kCounts> Groups(const Lexicon& lex, const std::vector<int>& cand, int guess) {
  std::array<std::vector<int>, kCounts> groups;
  const Bits g = lex.bits[guess];
  for (int w : cand)
    if (w != guess) groups[Shared(g, lex.bits[w])].push_back(w);
  return groups;
}

// The leaders re-ranked one guess further on (kExpected).
void LookAhead(const Lexicon& lex, const std::vector<int>& cand, int jobs, std::vector<Rated>& leaders) {
  const int n = static_cast<int>(cand.size());
  const double pairs = static_cast<double>(lex.size()) * n;
  const int top = static_cast<int>(std::min<double>(static_cast<double>(leaders.size()), kLookaheadPairs / pairs));
  leaders.resize(static_cast<std::size_t>(std::max(top, 1)));
  if (top < 2) return;
  struct Task {
    int rank;
    std::vector<int> group;
    double value = 0;
  };
  std::vector<Task> tasks;
  for (int k = 0; k < top; ++k)
    for (auto& group : Groups(lex, cand, leaders[k].index))
      if (!group.empty()) tasks.push_back(Task{k, std::move(group)});
  ParallelFor(static_cast<int>(tasks.size()), jobs, 1,
              [&](int t, int) { tasks[t].value = BestEstimate(lex, tasks[t].group); });
  std::vector<double> sum(static_cast<std::size_t>(top), 0.0);
  for (const Task& t : tasks) sum[t.rank] += static_cast<double>(t.group.size()) * t.value;
  for (int k = 0; k < top; ++k) leaders[k].key = 1 + sum[k] / n;
  std::sort(leaders.begin(), leaders.end(), Before);
}

// The guesses a group of words takes to find each of them in turn, by the
// rule without play-outs: one for each word and guess it is still among.
long long PlayedOut(const Lexicon& lex, const std::vector<int>& group);

// The same for the candidates `cand` when `guess` is played first, each
// group it leaves counted by `each`.
template <typename Each>
long long PlayedOutAfter(const Lexicon& lex, const std::vector<int>& cand, int guess, const Each& each) {
  long long total = static_cast<long long>(cand.size());
  for (std::vector<int>& group : Groups(lex, cand, guess)) total += each(group);
  return total;
}

long long PlayedOut(const Lexicon& lex, const std::vector<int>& group) {
  if (group.size() <= 2) return group.size() == 2 ? 3 : static_cast<long long>(group.size());  // two: one, or both
  if (const auto known = lex.cache->totals.Find(group)) return *known;
  double unused = 0;
  const Rated r = ChooseBy(lex, group, Rule::kExpected, 1, false, unused);
  const long long total =
      PlayedOutAfter(lex, group, r.index, [&](const std::vector<int>& g) { return PlayedOut(lex, g); });
  lex.cache->totals.Put(group, total);
  return total;
}

// Works out every choice the play-outs of `groups` make, a level of the
// game at a time: each group of a level is one task, the largest handed out
// first, and the groups its guess leaves are the next level's. So a large
// group near the top keeps no thread busy alone while the others wait.
// PlayedOut then finds every choice kept.
void ChooseAhead(const Lexicon& lex, std::vector<std::vector<int>> groups, int jobs) {
  while (!groups.empty()) {
    std::sort(groups.begin(), groups.end(), [](const std::vector<int>& a, const std::vector<int>& b) {
      return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    std::vector<std::vector<std::vector<int>>> next(groups.size());
    ParallelFor(static_cast<int>(groups.size()), jobs, 1, [&](int i, int) {
      double unused = 0;
      const Rated r = ChooseBy(lex, groups[i], Rule::kExpected, 1, false, unused);
      for (std::vector<int>& g : Groups(lex, groups[i], r.index))
        if (g.size() > 2) next[i].push_back(std::move(g));
    });
    groups.clear();
    for (auto& left : next)
      for (std::vector<int>& g : left) groups.push_back(std::move(g));
  }
}

// The leaders re-ranked by playing the rest of the game out, the choices
// worked out ahead on every thread.
void PlayOutLeaders(const Lexicon& lex, const std::vector<int>& cand, int jobs, std::vector<Rated>& leaders) {
  const int count = std::min(static_cast<int>(leaders.size()), kPlayOuts);
  if (count < 2) return;
  struct Task {
    int rank;
    std::vector<int> group;
  };
  std::vector<Task> tasks;
  std::vector<long long> totals(static_cast<std::size_t>(count), 0);
  for (int k = 0; k < count; ++k)
    totals[k] = PlayedOutAfter(lex, cand, leaders[k].index, [&](std::vector<int>& group) -> long long {
      if (group.size() <= 2) return PlayedOut(lex, group);
      tasks.push_back(Task{k, std::move(group)});
      return 0;
    });
  std::vector<std::vector<int>> groups;
  groups.reserve(tasks.size());
  for (const Task& t : tasks) groups.push_back(t.group);
  ChooseAhead(lex, std::move(groups), jobs);
  std::vector<long long> each(tasks.size(), 0);
  ParallelFor(static_cast<int>(tasks.size()), jobs, 1, [&](int t, int) { each[t] = PlayedOut(lex, tasks[t].group); });
  for (std::size_t t = 0; t < tasks.size(); ++t) totals[tasks[t].rank] += each[t];
  const double n = static_cast<double>(cand.size());
  leaders.resize(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) leaders[k].key = static_cast<double>(totals[k]) / n;
  std::sort(leaders.begin(), leaders.end(), Before);
}

// The earliest candidate that tells every other apart, or an index of -1.
// By either rule it is the guess the ranking names: no guess can do better,
// and a candidate goes before any other guess as good. Found among the
// candidates alone, so no other word need be rated; only up to 7 candidates
// can be told apart by the six counts.
Rated TellingCandidate(const Lexicon& lex, const std::vector<int>& cand, Rule rule) {
  const int n = static_cast<int>(cand.size());
  if (n > kCounts + 1) return Rated{};
  const Masks cb(lex, cand);
  std::array<Histogram, kCounts + 1> own;
  CountEach(cb, 0, n, cb, own.data());
  for (int i = 0; i < n; ++i) {
    Histogram& h = own[static_cast<std::size_t>(i)];
    --h[SelfCount(lex.bits[cand[i]])];
    if (!TellsAllApart(h)) continue;
    const double key = rule == Rule::kWorstCase ? *std::max_element(h.begin(), h.end()) : Estimate(lex, h, n);
    return Rated{cand[i], true, key, h};
  }
  return Rated{};
}

}  // namespace

std::vector<Rated> RankGuesses(const Lexicon& lex, const std::vector<int>& cand, Rule rule, int jobs, bool playOut,
                               std::vector<Rated>* lookedAhead) {
  const int n = static_cast<int>(cand.size());
  if (n == 0) return {};
  if (const Rated r = TellingCandidate(lex, cand, rule); r.index >= 0) return {r};
  std::vector<char> isCand(lex.words.size(), 0);
  for (int w : cand) isCand[w] = 1;
  const bool expected = rule == Rule::kExpected;
  const std::size_t keep = !expected ? 1 : playOut ? kLookahead : kPlayOutLookahead;
  std::vector<Rated> leaders = RateAll(lex, cand, isCand, rule, jobs, keep);
  if (leaders.empty()) return leaders;
  // A candidate that tells every other apart cannot be bettered by looking further.
  const bool settled = leaders.front().candidate && TellsAllApart(leaders.front().h);
  if (expected && n > 2 && !settled) {
    LookAhead(lex, cand, jobs, leaders);
    if (lookedAhead != nullptr) *lookedAhead = leaders;
    if (playOut && n <= kPlayOutMost) PlayOutLeaders(lex, cand, jobs, leaders);
  }
  return leaders;
}

namespace {

// The rule's choice, worked out afresh.
Rated Choose(const Lexicon& lex, const std::vector<int>& cand, Rule rule, int jobs, bool playOut, double& guessesLeft) {
  guessesLeft = 0;
  const std::vector<Rated> leaders = RankGuesses(lex, cand, rule, jobs, playOut);
  if (leaders.empty()) return Rated{};
  if (rule == Rule::kExpected) guessesLeft = leaders.front().key;
  return leaders.front();
}

}  // namespace

Rated ChooseBy(const Lexicon& lex, const std::vector<int>& cand, Rule rule, int jobs, bool playOut,
               double& guessesLeft) {
  if (rule == Rule::kExpected && playOut && lex.book != nullptr) {
    Choice c;
    if (BookChoice(lex, cand, c.rated, c.guessesLeft)) {
      guessesLeft = c.guessesLeft;
      return c.rated;
    }
  }
  Table<Choice>& kept = lex.cache->choices[static_cast<std::size_t>(rule == Rule::kExpected) * 2 + (playOut ? 1 : 0)];
  if (const auto known = kept.Find(cand)) {
    guessesLeft = known->guessesLeft;
    return known->rated;
  }
  Choice c;
  c.rated = Choose(lex, cand, rule, jobs, playOut, c.guessesLeft);
  kept.Put(cand, c);
  guessesLeft = c.guessesLeft;
  return c.rated;
}

std::vector<Rated> RateGuesses(const Lexicon& lex, const std::vector<int>& cand, int jobs, std::size_t keep) {
  std::vector<char> isCand(lex.words.size(), 0);
  for (int w : cand) isCand[w] = 1;
  return RateAll(lex, cand, isCand, Rule::kExpected, jobs, keep);
}

double GuessesFor(int m) {
  if (m <= 0) return 0;
  if (m == 1) return 1;
  if (m == 2) return 1.5;
  return kCurveBase + kCurveSlope * std::log(static_cast<double>(m));
}

}  // namespace engine

}  // namespace helper
