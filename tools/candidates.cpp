// SPDX-License-Identifier: MIT
#include "candidates.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "console/keywait.h"
#include "score/score.h"
#include "words/words.h"
#include "wordtool.h"

namespace candidates {
namespace {

constexpr int kLetters = words::kWordLength;
constexpr int kCounts = kLetters + 1;  // a guess shows 0 to 5
constexpr int kFieldBits = 32;         // each occurrence of the letters in its own 32-bit field
using Histogram = std::array<int, kCounts>;

// The two words of a mask, all the counting loop reads.
struct Bits {
  std::uint64_t low, high;
};

// The count `a` and `b` show against each other in the loop's fields.
[[gnu::always_inline]] inline int Shared(Bits a, Bits b) {
  return __builtin_popcountll(a.low & b.low) + __builtin_popcountll(a.high & b.high);
}

// The counting loop adds, for every word, one to a 10-bit field of a 64-bit
// sum chosen by the count (a table load and an add, no store to reload), and
// empties the fields into the histogram before any can overflow.
constexpr int kPackBits = 10;
constexpr std::array<std::uint64_t, kCounts> kOne = {1ull, 1ull << 10, 1ull << 20, 1ull << 30, 1ull << 40, 1ull << 50};
constexpr int kSums = 2;                                     // independent sums, so two words are counted at once
constexpr int kFlushEvery = kSums * ((1 << kPackBits) - 1);  // words per emptying, no field past 1023

void Unpack(std::uint64_t sum, Histogram& h) {
  for (int c = 0; c < kCounts; ++c) h[c] += static_cast<int>((sum >> (c * kPackBits)) & ((1u << kPackBits) - 1));
}

// Counts, for each count, the words of `words` that share it with `g`.
[[gnu::always_inline]] inline void HistogramBody(Bits g, const Bits* words, int n, Histogram& h) {
  for (int start = 0; start < n; start += kFlushEvery) {
    const int end = std::min(n, start + kFlushEvery);
    std::uint64_t sum0 = 0, sum1 = 0;
    int i = start;
    for (; i + 1 < end; i += 2) {
      sum0 += kOne[static_cast<std::size_t>(Shared(g, words[i]))];
      sum1 += kOne[static_cast<std::size_t>(Shared(g, words[i + 1]))];
    }
    if (i < end) sum0 += kOne[static_cast<std::size_t>(Shared(g, words[i]))];
    Unpack(sum0, h);
    Unpack(sum1, h);
  }
}

// The same loop built with the processor's population count instruction, and
// without it for a processor that lacks one; the first is taken when it can run.
[[gnu::target("popcnt")]] void HistogramPopcnt(Bits g, const Bits* words, int n, Histogram& h) {
  HistogramBody(g, words, n, h);
}
void HistogramPlain(Bits g, const Bits* words, int n, Histogram& h) { HistogramBody(g, words, n, h); }
using HistogramFunction = void (*)(Bits, const Bits*, int, Histogram&);
HistogramFunction PickHistogram() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt") ? HistogramPopcnt : HistogramPlain;
}
const HistogramFunction CountAll = PickHistogram();

// The count a word shows against itself in the loop (5, or 4 for a word of
// one letter, whose fifth occurrence the loop leaves out).
int SelfCount(Bits g) { return __builtin_popcountll(g.low) + __builtin_popcountll(g.high); }

// Runs body(i) for i = 0 to count - 1 on up to `jobs` threads (this one among
// them), handing out `chunk` indices at a time.
template <typename Body>
void ParallelFor(int count, int jobs, int chunk, const Body& body) {
  const int threads = std::max(1, std::min(jobs, (count + chunk - 1) / chunk));
  if (threads == 1) {
    for (int i = 0; i < count; ++i) body(i);
    return;
  }
  std::atomic<int> next{0};
  auto work = [&] {
    for (;;) {
      const int first = next.fetch_add(chunk, std::memory_order_relaxed);
      if (first >= count) return;
      const int last = std::min(count, first + chunk);
      for (int i = first; i < last; ++i) body(i);
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(threads - 1));
  for (int t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had (a process limit): those running and this one do the work
    }
  }
  work();
  for (std::thread& t : helpers) t.join();
}

int Jobs(int jobs) {
  if (jobs > 0) return jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

// Guesses still needed on average to find a word among m equally likely
// ones, this guess included: exact for 1 and 2 words, and for more a curve
// 1 + 0.8 ln m, which gives 1.55 at two words, near the exact 1.5, and the
// 6.4 or so guesses that games on the bundled list of about 2,400 words need
// (its slope chosen, among 0.72 to 0.88, by the mean of those games).
constexpr double kCurveBase = 1.0;
constexpr double kCurveSlope = 0.8;
double GuessesFor(int m) {
  if (m <= 0) return 0;
  if (m == 1) return 1;
  if (m == 2) return 1.5;
  return kCurveBase + kCurveSlope * std::log(static_cast<double>(m));
}

// A list with the masks of its words, every word five letters A-Z and once.
struct Lexicon {
  std::vector<std::string> words;
  std::vector<Bits> bits;
  std::unordered_map<std::string, int> index;
  std::vector<double> weight;  // weight[m]: m x GuessesFor(m), for every m up to the number of words
};

// The guesses needed after a guess that splits n candidates as `h` shows
// (the guess itself, when it is the secret word, wins with this guess).
double Estimate(const Lexicon& lex, const Histogram& h, int n) {
  double sum = 0;
  for (int c = 0; c < kCounts; ++c) sum += lex.weight[h[c]];
  return 1 + sum / n;
}

Lexicon MakeLexicon(const std::vector<std::string>& list) {
  Lexicon lex;
  for (const std::string& w : list) {
    if (!words::IsWordText(w) || lex.index.count(w)) continue;
    lex.index.emplace(w, static_cast<int>(lex.words.size()));
    lex.words.push_back(w);
    const LetterMask m = MaskOf(w);
    lex.bits.push_back({m.low, m.high});
  }
  lex.weight.resize(lex.words.size() + 1);
  for (std::size_t m = 0; m < lex.weight.size(); ++m)
    lex.weight[m] = static_cast<double>(m) * GuessesFor(static_cast<int>(m));
  return lex;
}

// One guess and how it splits the candidates.
struct Rated {
  int index = -1;  // in the lexicon
  bool candidate = false;
  double key = 0;  // what the rule ranks by, the smaller the better
  Histogram h{};
};

bool Before(const Rated& a, const Rated& b) {
  if (a.key != b.key) return a.key < b.key;
  if (a.candidate != b.candidate) return a.candidate;
  return a.index < b.index;
}

// How many of the best guesses by the one-step estimate are looked at one
// guess further on: on the bundled list 1 (none) gives a mean of 6.529
// guesses and games of up to 11, 32 gives 6.441 and at most 10 (16 and 48
// did no better); each costs the list's words x the candidates in word pairs
// counted. Fewer are
// looked at where that would pass kLookaheadPairs pairs (none at all with no
// clue on a list of 32,767 words, where one guess counts 1.07 billion pairs).
constexpr int kLookahead = 32;
constexpr double kLookaheadPairs = 2.5e8;

// Rates every guess not banned against the candidates `cand` (indices in the
// lexicon, `isCand` their flags).
std::vector<Rated> RateAll(const Lexicon& lex, const std::vector<int>& cand, const std::vector<char>& isCand,
                           const std::vector<char>& banned, Rule rule, int jobs) {
  const int n = static_cast<int>(cand.size());
  std::vector<Bits> cb(cand.size());
  for (int i = 0; i < n; ++i) cb[i] = lex.bits[cand[i]];
  const int total = static_cast<int>(lex.words.size());
  std::vector<Rated> rated(lex.words.size());
  ParallelFor(total, jobs, 64, [&](int g) {
    Rated& r = rated[g];
    r.index = g;
    if (banned[g]) return;
    CountAll(lex.bits[g], cb.data(), n, r.h);
    r.candidate = isCand[g] != 0;
    if (r.candidate) --r.h[SelfCount(lex.bits[g])];
    if (rule == Rule::kWorstCase)
      r.key = *std::max_element(r.h.begin(), r.h.end());
    else
      r.key = Estimate(lex, r.h, n);
  });
  std::vector<Rated> kept;
  kept.reserve(rated.size());
  for (int g = 0; g < total; ++g)
    if (!banned[g]) kept.push_back(rated[g]);
  return kept;
}

// The fewest guesses the words `group` still need by the one-step estimate
// of the best guess for them.
double BestEstimate(const Lexicon& lex, const std::vector<int>& group, const std::vector<char>& banned) {
  const int m = static_cast<int>(group.size());
  if (m <= 2) return GuessesFor(m);
  std::vector<Bits> gb(group.size());
  for (int i = 0; i < m; ++i) gb[i] = lex.bits[group[i]];
  double best = 1e300;
  const int total = static_cast<int>(lex.words.size());
  std::vector<char> inGroup(lex.words.size(), 0);
  for (int w : group) inGroup[w] = 1;
  for (int g = 0; g < total; ++g) {
    if (banned[g]) continue;
    Histogram h{};
    CountAll(lex.bits[g], gb.data(), m, h);
    if (inGroup[g]) --h[SelfCount(lex.bits[g])];
    best = std::min(best, Estimate(lex, h, m));
  }
  return best;
}

// The advice for candidates `cand`, guesses `banned` left out.
Rated Choose(const Lexicon& lex, const std::vector<int>& cand, const std::vector<char>& banned, Rule rule, int jobs,
             double& guessesLeft) {
  const int n = static_cast<int>(cand.size());
  std::vector<char> isCand(lex.words.size(), 0);
  for (int w : cand) isCand[w] = 1;
  std::vector<Rated> rated = RateAll(lex, cand, isCand, banned, rule, jobs);
  if (rated.empty()) return Rated{};
  const auto first = std::min_element(rated.begin(), rated.end(), Before);
  guessesLeft = rule == Rule::kExpected ? first->key : 0;
  if (rule != Rule::kExpected || n <= 2) return *first;
  // One guess further on for the most promising: the words each count would
  // leave, and the best estimate for each of those groups.
  const double pairs = static_cast<double>(lex.words.size()) * n;
  const int top =
      static_cast<int>(std::min<double>({kLookahead, kLookaheadPairs / pairs, static_cast<double>(rated.size())}));
  if (top < 2) return *first;
  std::partial_sort(rated.begin(), rated.begin() + top, rated.end(), Before);
  struct Task {
    int rank;
    std::vector<int> group;
    double value = 0;
  };
  std::vector<Task> tasks;
  for (int k = 0; k < top; ++k) {
    const Bits g = lex.bits[rated[k].index];
    std::array<std::vector<int>, kCounts> groups;
    for (int w : cand) {
      if (w == rated[k].index) continue;
      groups[Shared(g, lex.bits[w])].push_back(w);
    }
    for (auto& group : groups)
      if (!group.empty()) tasks.push_back(Task{k, std::move(group)});
  }
  ParallelFor(static_cast<int>(tasks.size()), jobs, 1,
              [&](int t) { tasks[t].value = BestEstimate(lex, tasks[t].group, banned); });
  std::vector<double> sum(static_cast<std::size_t>(top), 0.0);
  for (const Task& t : tasks) sum[t.rank] += static_cast<double>(t.group.size()) * t.value;
  int pick = 0;
  for (int k = 0; k < top; ++k) {
    rated[k].key = 1 + sum[k] / n;
    if (Before(rated[k], rated[pick])) pick = k;
  }
  guessesLeft = rated[pick].key;
  return rated[pick];
}

Advice MakeAdvice(const Lexicon& lex, const Rated& r, int n, double guessesLeft) {
  Advice a;
  if (r.index < 0) return a;
  a.guess = lex.words[r.index];
  a.candidate = r.candidate;
  double squares = 0;
  for (int c = 0; c < kCounts; ++c) {
    squares += static_cast<double>(r.h[c]) * r.h[c];
    a.worst = std::max(a.worst, r.h[c]);
  }
  a.wordsLeft = n > 0 ? squares / n : 0;
  a.guessesLeft = guessesLeft;
  return a;
}

}  // namespace

LetterMask MaskOf(std::string_view word) {
  LetterMask m;
  std::array<int, 26> seen{};
  for (char ch : word) {
    if (!console::IsUpperLetter(ch)) continue;
    const int letter = ch - 'A';
    const int k = seen[letter]++;
    const std::uint64_t bit = std::uint64_t{1} << (letter + (k % 2) * kFieldBits);
    if (k < 2)
      m.low |= bit;
    else if (k < 4)
      m.high |= bit;
    else
      m.five = true;
  }
  return m;
}

int CommonLetters(const LetterMask& a, const LetterMask& b) {
  const int count = __builtin_popcountll(a.low & b.low) + __builtin_popcountll(a.high & b.high);
  // Both words one letter five times: the count is 5 if it is the same
  // letter (the four fields already agree), 0 otherwise.
  return count + (a.five && b.five && count == 4 ? 1 : 0);
}

std::optional<Clue> ParseClue(std::string_view arg, std::string& why) {
  const auto eq = arg.find('=');
  if (eq == std::string_view::npos) {
    why = "expected GUESS=COUNT";
    return std::nullopt;
  }
  std::string guess(arg.substr(0, eq));
  for (char& c : guess) c = console::UpperCase(c);
  if (!words::IsWordText(guess)) {
    why = "the guess must be five letters A-Z";
    return std::nullopt;
  }
  const std::string_view count = arg.substr(eq + 1);
  if (count.size() != 1 || count[0] < '0' || count[0] > '0' + kLetters) {
    why = "the count must be a number from 0 to 5";
    return std::nullopt;
  }
  return Clue{guess, count[0] - '0'};
}

std::vector<std::string> Filter(const std::vector<std::string>& list, const std::vector<Clue>& clues) {
  std::vector<LetterMask> guesses;
  std::set<std::string> seen;
  for (const Clue& clue : clues) {
    guesses.push_back(MaskOf(clue.guess));
    seen.insert(clue.guess);  // a guess is never the secret word
  }
  std::vector<std::string> found;
  for (const std::string& w : list) {
    if (!words::IsWordText(w) || seen.count(w)) continue;
    const LetterMask m = MaskOf(w);
    bool agrees = true;
    for (std::size_t i = 0; i < clues.size() && agrees; ++i) agrees = CommonLetters(guesses[i], m) == clues[i].count;
    if (!agrees) continue;
    seen.insert(w);
    found.push_back(w);
  }
  return found;
}

Advice Advise(const std::vector<std::string>& list, const std::vector<Clue>& clues, const Options& options) {
  const Lexicon lex = MakeLexicon(list);
  std::vector<char> banned(lex.words.size(), 0);
  for (const Clue& clue : clues)
    if (const auto it = lex.index.find(clue.guess); it != lex.index.end()) banned[it->second] = 1;
  std::vector<int> cand;
  for (const std::string& w : Filter(lex.words, clues)) cand.push_back(lex.index.at(w));
  if (cand.empty()) return Advice{};
  double guessesLeft = 0;
  const Rated r = Choose(lex, cand, banned, options.rule, Jobs(options.jobs), guessesLeft);
  return MakeAdvice(lex, r, static_cast<int>(cand.size()), guessesLeft);
}

namespace {

// A state of play: the words that agree with every count so far, the
// secret words played that reach it, and the guesses made.
struct Node {
  std::vector<int> cand, secrets, guessed;
};

// The state before the first guess: every word a candidate, and the words of
// `secrets` found in the lexicon, each once.
Node FirstNode(const Lexicon& lex, const std::vector<std::string>& secrets) {
  Node first;
  first.cand.reserve(lex.words.size());
  for (std::size_t i = 0; i < lex.words.size(); ++i) first.cand.push_back(static_cast<int>(i));
  std::set<int> chosen;
  for (const std::string& s : secrets)
    if (const auto it = lex.index.find(s); it != lex.index.end()) chosen.insert(it->second);
  first.secrets.assign(chosen.begin(), chosen.end());
  return first;
}

// The guess for each state of `level`. A large state gets every thread to
// itself; the many small ones are shared out whole.
std::vector<Rated> PickGuesses(const Lexicon& lex, const std::vector<Node>& level, Rule rule, int jobs) {
  std::vector<Rated> picks(level.size());
  auto choose = [&](int i, int threads) {
    std::vector<char> banned(lex.words.size(), 0);
    for (int g : level[i].guessed) banned[g] = 1;
    double unused = 0;
    picks[i] = Choose(lex, level[i].cand, banned, rule, threads, unused);
  };
  constexpr double kLargeWork = 1e6;  // word pairs counted
  std::vector<int> small;
  for (int i = 0; i < static_cast<int>(level.size()); ++i) {
    if (static_cast<double>(level[i].cand.size()) * static_cast<double>(lex.words.size()) >= kLargeWork)
      choose(i, jobs);
    else
      small.push_back(i);
  }
  ParallelFor(static_cast<int>(small.size()), jobs, 1, [&](int k) { choose(small[k], 1); });
  return picks;
}

// Plays guess number `guess`, the word `g`, in the state `node`: the secret
// words it finds are counted in `played` (their guesses added to
// `guessesOfWon`), the others go on in the states of `next`, one for each
// count shown.
void Split(const Lexicon& lex, const Node& node, int g, int guess, Played& played, long long& guessesOfWon,
           std::vector<Node>& next) {
  const Bits gb = lex.bits[g];
  std::array<Node, kCounts> children;
  for (int w : node.cand)
    if (w != g) children[Shared(gb, lex.bits[w])].cand.push_back(w);
  for (int s : node.secrets) {
    if (s == g) {
      ++played.byGuesses[guess];
      guessesOfWon += guess;
      played.most = std::max(played.most, guess);
      continue;
    }
    children[Shared(gb, lex.bits[s])].secrets.push_back(s);
  }
  for (Node& child : children) {
    if (child.secrets.empty()) continue;
    child.guessed = node.guessed;
    child.guessed.push_back(g);
    next.push_back(std::move(child));
  }
}

}  // namespace

Played Simulate(const std::vector<std::string>& list, const std::vector<std::string>& secrets, const Options& options) {
  const Lexicon lex = MakeLexicon(list);
  const int jobs = Jobs(options.jobs);
  Played played;
  played.byGuesses.assign(score::kMaxGuesses + 1, 0);
  std::vector<Node> level;
  level.push_back(FirstNode(lex, secrets));
  played.games = static_cast<int>(level[0].secrets.size());
  if (played.games == 0) return played;
  long long guessesOfWon = 0;
  for (int guess = 1; guess <= score::kMaxGuesses && !level.empty(); ++guess) {
    const std::vector<Rated> picks = PickGuesses(lex, level, options.rule, jobs);
    std::vector<Node> next;
    for (std::size_t i = 0; i < level.size(); ++i)
      Split(lex, level[i], picks[i].index, guess, played, guessesOfWon, next);
    level = std::move(next);
  }
  for (const Node& node : level) played.unfinished += static_cast<int>(node.secrets.size());
  const int won = played.games - played.unfinished;
  played.mean = won > 0 ? static_cast<double>(guessesOfWon) / won : 0;
  return played;
}

namespace {

// Reads the number after an option such as --jobs: a whole number from
// `least` up; false after saying why not.
bool ReadNumber(const std::string& text, long long least, long long& value, std::string& why) {
  std::size_t used = 0;
  bool ok = !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
  try {
    if (ok) value = std::stoll(text, &used);
  } catch (const std::exception&) { ok = false; }
  if (!ok || used != text.size() || value < least) {
    why = "expected a whole number from " + std::to_string(least) + " up";
    return false;
  }
  return true;
}

// Takes "--name N" or "--name=N" at operands[i]; false when it is not that
// option. `bad` is set when it is, but the number is malformed.
bool TakeNumber(const std::vector<std::string>& operands, std::size_t& i, const std::string& name, long long least,
                long long& value, std::string& bad) {
  const std::string& op = operands[i];
  std::string text;
  if (op == name) {
    if (i + 1 >= operands.size()) {
      bad = name + " needs a number";
      return true;
    }
    text = operands[++i];
  } else if (op.rfind(name + "=", 0) == 0) {
    text = op.substr(name.size() + 1);
  } else {
    return false;
  }
  std::string why;
  if (!ReadNumber(text, least, value, why)) bad = name + ": " + why + ": " + wordtool::Printable(text);
  return true;
}

constexpr long long kMostJobs = 1024;

std::string Fixed(double value, int decimals = 2) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

int Run(const std::string& path, const std::vector<std::string>& operands, std::ostream& out, std::ostream& err) {
  std::vector<Clue> clues;
  bool wantBest = false;
  Options options;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const std::string& op = operands[i];
    if (op == "--best" || op == "--worst-case") {
      wantBest = true;
      if (op == "--worst-case") options.rule = Rule::kWorstCase;
      continue;
    }
    long long jobs = 0;
    std::string bad;
    if (TakeNumber(operands, i, "--jobs", 1, jobs, bad)) {
      if (!bad.empty()) {
        err << "zorps-words: candidates: " << bad << "\n";
        return 2;
      }
      options.jobs = static_cast<int>(std::min(jobs, kMostJobs));
      continue;
    }
    std::string why;
    const auto clue = ParseClue(op, why);
    if (!clue) {
      err << "zorps-words: candidates: " << why << ": " << wordtool::Printable(op) << "\n";
      return 2;
    }
    clues.push_back(*clue);
  }
  std::vector<std::string> list;
  if (!wordtool::LoadWords(path, list, err)) return 1;
  const std::vector<std::string> found = Filter(list, clues);
  if (found.empty()) {
    err << "zorps-words: no word of the list agrees with every count\n";
    return 1;
  }
  for (const std::string& w : found) out << w << "\n";
  if (wantBest) {
    const Advice a = Advise(list, clues, options);
    out << "best guess: " << a.guess << (a.candidate ? " (a candidate)" : " (not a candidate)") << ", leaves ";
    if (options.rule == Rule::kWorstCase)
      out << "at most " << a.worst << (a.worst == 1 ? " word\n" : " words\n");
    else
      out << Fixed(a.wordsLeft) << " words on average and at most " << a.worst << "\n";
  }
  return wordtool::Flushed(out, err) ? 0 : 1;
}

int RunSimulate(const std::string& path, const std::vector<std::string>& operands, std::ostream& out,
                std::ostream& err) {
  Options options;
  long long sample = 0, seed = 1;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    std::string bad;
    long long jobs = 0;
    if (operands[i] == "--worst-case") {
      options.rule = Rule::kWorstCase;
    } else if (TakeNumber(operands, i, "--jobs", 1, jobs, bad)) {
      options.jobs = static_cast<int>(std::min(jobs, kMostJobs));
    } else if (!TakeNumber(operands, i, "--sample", 1, sample, bad) &&
               !TakeNumber(operands, i, "--seed", 0, seed, bad)) {
      bad = "unknown operand: " + wordtool::Printable(operands[i]);
    }
    if (!bad.empty()) {
      err << "zorps-words: simulate: " << bad << "\n";
      return 2;
    }
  }
  std::vector<std::string> list;
  if (!wordtool::LoadWords(path, list, err)) return 1;
  std::vector<std::string> secrets = Filter(list, {});
  if (secrets.empty()) {
    err << "zorps-words: simulate: the list holds no word\n";
    return 1;
  }
  const bool sampled = sample > 0 && sample < static_cast<long long>(secrets.size());
  if (sampled) {
    std::mt19937_64 generator(static_cast<std::uint64_t>(seed));
    std::shuffle(secrets.begin(), secrets.end(), generator);
    secrets.resize(static_cast<std::size_t>(sample));
  }
  const Played p = Simulate(list, secrets, options);
  out << p.games << " games" << (sampled ? " (a sample, seed " + std::to_string(seed) + ")" : std::string())
      << ", always taking the best guess ("
      << (options.rule == Rule::kWorstCase ? "fewest words left at worst" : "fewest guesses on average") << "):\n";
  out << "guesses  games\n";
  for (int k = 1; k <= score::kMaxGuesses; ++k) {
    if (p.byGuesses[k] == 0) continue;
    char line[32];
    std::snprintf(line, sizeof line, "%7d  %5d\n", k, p.byGuesses[k]);
    out << line;
  }
  out << "mean " << Fixed(p.mean, 3) << ", most " << p.most << ", not won within " << score::kMaxGuesses << ": "
      << p.unfinished << "\n";
  return wordtool::Flushed(out, err) ? 0 : 1;
}

}  // namespace candidates
