// SPDX-License-Identifier: MIT
// The masks of words, the counting loop over them, and the candidates a
// list holds after some clues.
#if defined(__x86_64__) || defined(__i386__)
#define ZORPS_X86 1  // the processor's own counting instructions, chosen at run time
#include <cpuid.h>
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>

#include "helper/cache.h"
#include "helper/engine.h"
#include "helper/helper.h"
#include "rules/rules.h"

namespace helper {
namespace engine {
namespace {

// The counting loop adds, for every word, one to a 10-bit field of a 64-bit
// sum chosen by the count (a table load and an add, no store to reload), and
// empties the fields into the histogram before any can overflow.
constexpr std::array<std::uint64_t, kCounts> kOne = {1ull, 1ull << 10, 1ull << 20, 1ull << 30, 1ull << 40, 1ull << 50};
constexpr int kSums = 2;                                     // independent sums, so two words are counted at once
constexpr int kFlushEvery = kSums * ((1 << kPackBits) - 1);  // words per emptying, no field past 1023

void Unpack(std::uint64_t sum, Histogram& h) {
  for (int c = 0; c < kCounts; ++c) h[c] += static_cast<int>((sum >> (c * kPackBits)) & ((1u << kPackBits) - 1));
}

template <bool kHigh>
[[gnu::always_inline]] inline void HistogramBody(Bits g, const Masks& w, int from, Histogram& h) {
  const int n = w.size();
  const std::uint64_t* low = w.low.data();
  const std::uint64_t* high = w.high.data();
  auto count = [&](int i) {
    int c = __builtin_popcountll(g.low & low[i]);
    if constexpr (kHigh) c += __builtin_popcountll(g.high & high[i]);
    return kOne[static_cast<std::size_t>(c)];
  };
  for (int start = from; start < n; start += kFlushEvery) {
    const int end = std::min(n, start + kFlushEvery);
    std::uint64_t sum0 = 0, sum1 = 0;
    int i = start;
    for (; i + 1 < end; i += 2) {
      sum0 += count(i);
      sum1 += count(i + 1);
    }
    if (i < end) sum0 += count(i);
    Unpack(sum0, h);
    Unpack(sum1, h);
  }
}

// The words from `from` on: the high fields are read only when both the
// guess and some word have any.
[[gnu::always_inline]] inline void HistogramFrom(Bits g, const Masks& w, int from, Histogram& h) {
  if (g.high != 0 && w.anyHigh)
    HistogramBody<true>(g, w, from, h);
  else
    HistogramBody<false>(g, w, from, h);
}

// The same loop built with the processor's population count instruction, and
// without it for a processor that lacks one.
void HistogramPlain(Bits g, const Masks& w, Histogram& h) { HistogramFrom(g, w, 0, h); }
#ifdef ZORPS_X86
[[gnu::target("popcnt")]] void HistogramPopcnt(Bits g, const Masks& w, Histogram& h) { HistogramFrom(g, w, 0, h); }

// Eight words at a time where the processor counts bits in 512-bit vectors:
// each 64-bit lane keeps its own packed sums, the count picking the field by
// a permutation of kOne; the last few words go to the loop above.
template <bool kHigh>
[[gnu::target("avx512f,avx512vpopcntdq,popcnt")]] void Histogram512(Bits g, const Masks& w, Histogram& h) {
  constexpr int kLanes = 8;
  constexpr int kEvery = kLanes * ((1 << kPackBits) - 1);  // no field of a lane past 1023
  const __m512i fields = _mm512_setr_epi64(static_cast<long long>(kOne[0]), static_cast<long long>(kOne[1]),
                                           static_cast<long long>(kOne[2]), static_cast<long long>(kOne[3]),
                                           static_cast<long long>(kOne[4]), static_cast<long long>(kOne[5]), 0, 0);
  const __m512i gl = _mm512_set1_epi64(static_cast<long long>(g.low));
  const __m512i gh = _mm512_set1_epi64(static_cast<long long>(g.high));
  const int whole = w.size() / kLanes * kLanes;
  for (int start = 0; start < whole; start += kEvery) {
    const int end = std::min(whole, start + kEvery);
    __m512i sums = _mm512_setzero_si512();
    for (int i = start; i < end; i += kLanes) {
      __m512i c = _mm512_popcnt_epi64(_mm512_and_si512(_mm512_loadu_si512(w.low.data() + i), gl));
      if constexpr (kHigh)
        c = _mm512_add_epi64(c, _mm512_popcnt_epi64(_mm512_and_si512(_mm512_loadu_si512(w.high.data() + i), gh)));
      sums = _mm512_add_epi64(sums, _mm512_maskz_permutexvar_epi64(0xFF, c, fields));
    }
    alignas(64) std::array<std::uint64_t, kLanes> lanes{};
    _mm512_store_si512(lanes.data(), sums);
    for (const std::uint64_t lane : lanes) Unpack(lane, h);
  }
  HistogramBody<kHigh>(g, w, whole, h);
}
[[gnu::target("avx512f,avx512vpopcntdq,popcnt")]] void HistogramWide(Bits g, const Masks& w, Histogram& h) {
  if (g.high != 0 && w.anyHigh)
    Histogram512<true>(g, w, h);
  else
    Histogram512<false>(g, w, h);
}
#endif

// The counts of one guess against at most kMostPacked words, packed as the
// loop packs them (no field can pass 1023).
[[gnu::always_inline]] inline std::uint64_t PackedOne(Bits g, const Masks& w) {
  std::uint64_t sum = 0;
  for (std::size_t j = 0; j < w.low.size(); ++j) {
    const int c = __builtin_popcountll(g.low & w.low[j]) + __builtin_popcountll(g.high & w.high[j]);
    sum += kOne[static_cast<std::size_t>(c)];
  }
  return sum;
}
void PackedPlain(const Masks& gs, int first, int last, const Masks& w, std::uint64_t* packed) {
  for (int g = first; g < last; ++g) packed[g - first] = PackedOne({gs.low[g], gs.high[g]}, w);
}
#ifdef ZORPS_X86
[[gnu::target("popcnt")]] void PackedPopcnt(const Masks& gs, int first, int last, const Masks& w,
                                            std::uint64_t* packed) {
  for (int g = first; g < last; ++g) packed[g - first] = PackedOne({gs.low[g], gs.high[g]}, w);
}
// Eight guesses at a time, one in each lane, against every word in turn.
template <bool kHigh>
[[gnu::target("avx512f,avx512vpopcntdq,popcnt")]] void Packed512(const Masks& gs, int first, int last, const Masks& w,
                                                                 std::uint64_t* packed) {
  constexpr int kLanes = 8;
  const __m512i fields = _mm512_setr_epi64(static_cast<long long>(kOne[0]), static_cast<long long>(kOne[1]),
                                           static_cast<long long>(kOne[2]), static_cast<long long>(kOne[3]),
                                           static_cast<long long>(kOne[4]), static_cast<long long>(kOne[5]), 0, 0);
  int g = first;
  for (; g + kLanes <= last; g += kLanes) {
    const __m512i gl = _mm512_loadu_si512(gs.low.data() + g);
    const __m512i gh = _mm512_loadu_si512(gs.high.data() + g);
    __m512i sums = _mm512_setzero_si512();
    for (int j = 0; j < w.size(); ++j) {
      __m512i c = _mm512_popcnt_epi64(_mm512_and_si512(gl, _mm512_set1_epi64(static_cast<long long>(w.low[j]))));
      if constexpr (kHigh)
        c = _mm512_add_epi64(
            c, _mm512_popcnt_epi64(_mm512_and_si512(gh, _mm512_set1_epi64(static_cast<long long>(w.high[j])))));
      sums = _mm512_add_epi64(sums, _mm512_maskz_permutexvar_epi64(0xFF, c, fields));
    }
    _mm512_storeu_si512(packed + (g - first), sums);
  }
  for (; g < last; ++g) packed[g - first] = PackedOne({gs.low[g], gs.high[g]}, w);
}
[[gnu::target("avx512f,avx512vpopcntdq,popcnt")]] void PackedWide(const Masks& gs, int first, int last, const Masks& w,
                                                                  std::uint64_t* packed) {
  if (w.anyHigh)
    Packed512<true>(gs, first, last, w, packed);
  else
    Packed512<false>(gs, first, last, w, packed);
}
#endif

#ifdef ZORPS_X86
// What the processor (and the system, for the 512-bit registers) offers the
// counting loops. Asked on the first count, not at start: a program that
// never counts (the game at its menu) runs no cpuid, which is slow under a
// hypervisor, and links no start-up probe of the compiler's runtime.
struct Offers {
  bool popcnt = false;
  bool wide = false;  // AVX-512 with its 64-bit population count
};
Offers AskProcessor() {
  Offers offers;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return offers;
  offers.popcnt = (c & bit_POPCNT) != 0;
  if ((c & bit_OSXSAVE) == 0) return offers;
  // The system saves the SSE, AVX, mask and both halves of the ZMM state.
  constexpr unsigned kWideState = (1u << 1) | (1u << 2) | (1u << 5) | (1u << 6) | (1u << 7);
  unsigned low = 0, high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  if ((low & kWideState) != kWideState) return offers;
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return offers;
  offers.wide = (b & bit_AVX512F) != 0 && (c & bit_AVX512VPOPCNTDQ) != 0;
  return offers;
}
const Offers& Processor() {
  static const Offers offers = AskProcessor();
  return offers;
}
#endif

using PackedFunction = void (*)(const Masks&, int, int, const Masks&, std::uint64_t*);
PackedFunction PickPacked() {
#ifdef ZORPS_X86
  if (Processor().wide) return PackedWide;
  return Processor().popcnt ? PackedPopcnt : PackedPlain;
#else
  return PackedPlain;
#endif
}
void PackWith(const Masks& gs, int first, int last, const Masks& w, std::uint64_t* packed) {
  static const PackedFunction pick = PickPacked();
  pick(gs, first, last, w, packed);
}

using HistogramFunction = void (*)(Bits, const Masks&, Histogram&);
HistogramFunction PickHistogram() {
#ifdef ZORPS_X86
  if (Processor().wide) return HistogramWide;
  return Processor().popcnt ? HistogramPopcnt : HistogramPlain;
#else
  return HistogramPlain;
#endif
}
void CountWith(Bits g, const Masks& w, Histogram& h) {
  static const HistogramFunction pick = PickHistogram();
  pick(g, w, h);
}

}  // namespace

void CountAll(Bits g, const Masks& words, Histogram& h) { CountWith(g, words, h); }

void PackEach(const Masks& guesses, int first, int last, const Masks& words, std::uint64_t* packed) {
  PackWith(guesses, first, last, words, packed);
}

void CountEach(const Masks& guesses, int first, int last, const Masks& words, Histogram* out) {
  if (words.size() > kMostPacked) {
    for (int g = first; g < last; ++g) {
      out[g - first] = Histogram{};
      CountWith({guesses.low[g], guesses.high[g]}, words, out[g - first]);
    }
    return;
  }
  constexpr int kBlock = 64;
  std::array<std::uint64_t, kBlock> packed{};
  for (int start = first; start < last; start += kBlock) {
    const int end = std::min(last, start + kBlock);
    PackWith(guesses, start, end, words, packed.data());
    for (int g = start; g < end; ++g) {
      out[g - first] = Histogram{};
      Unpack(packed[static_cast<std::size_t>(g - start)], out[g - first]);
    }
  }
}

int Jobs(int jobs) {
  if (jobs > 0) return jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

int ThreadsFor(const Lexicon& lex, std::size_t candidates, int jobs) {
  const long long pairs = static_cast<long long>(candidates) * lex.size();
  return static_cast<int>(std::clamp<long long>(pairs / kPairsPerThread, 1, std::max(1, jobs)));
}

}  // namespace engine

namespace {

constexpr int kFieldBits = 32;  // each occurrence of the letters in its own 32-bit field

std::string_view TextOf(const words::Word& w) { return {reinterpret_cast<const char*>(w.data()), w.size()}; }

// Takes the words of the form A-Z, each once, in order.
template <typename Each>
Lexicon Build(std::size_t count, const Each& each) {
  Lexicon lex;
  lex.words.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const words::Word w = each(i);
    if (words::IsWordText(TextOf(w))) lex.words.push_back(w);
  }
  std::vector<int> order(lex.words.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // A stable sort keeps the first of equal words first; the others go.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return words::WordLess(lex.words[a], lex.words[b]); });
  std::vector<char> keep(lex.words.size(), 1);
  for (std::size_t i = 1; i < order.size(); ++i)
    if (words::WordEqual(lex.words[order[i]], lex.words[order[i - 1]])) keep[order[i]] = 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < lex.words.size(); ++i)
    if (keep[i]) lex.words[kept++] = lex.words[i];
  lex.words.resize(kept);
  lex.words.shrink_to_fit();
  lex.bits.reserve(kept);
  for (const words::Word& w : lex.words) {
    const LetterMask m = MaskOf(TextOf(w));
    lex.bits.push_back({m.low, m.high});
  }
  lex.sorted.resize(kept);
  for (std::size_t i = 0; i < kept; ++i) lex.sorted[i] = static_cast<int>(i);
  std::sort(lex.sorted.begin(), lex.sorted.end(),
            [&](int a, int b) { return words::WordLess(lex.words[a], lex.words[b]); });
  lex.weight.resize(kept + 1);
  for (std::size_t m = 0; m <= kept; ++m)
    lex.weight[m] = static_cast<double>(m) * engine::GuessesFor(static_cast<int>(m));
  lex.cache = std::make_shared<engine::Cache>();
  std::vector<int> every(kept);
  for (std::size_t i = 0; i < kept; ++i) every[i] = static_cast<int>(i);
  lex.cache->every = engine::Masks(lex, every);
  return lex;
}

}  // namespace

LetterMask MaskOf(std::string_view word) {
  LetterMask m;
  std::array<int, 26> seen{};
  for (char ch : word) {
    if (!rules::IsUpperLetter(ch)) continue;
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
  for (char& c : guess) c = rules::UpperCase(c);
  if (!words::IsWordText(guess)) {
    why = "the guess must be five letters A-Z";
    return std::nullopt;
  }
  const std::string_view count = arg.substr(eq + 1);
  if (count.size() != 1 || count[0] < '0' || count[0] > '0' + engine::kLetters) {
    why = "the count must be a number from 0 to 5";
    return std::nullopt;
  }
  return Clue{guess, count[0] - '0'};
}

Lexicon MakeLexicon(std::span<const words::Word> list) {
  return Build(list.size(), [&](std::size_t i) { return list[i]; });
}

Lexicon MakeLexicon(const std::vector<std::string>& list) {
  return Build(list.size(), [&](std::size_t i) {
    // Anything but five bytes is no word; five bytes are checked as one.
    return list[i].size() == words::kWordLength ? words::MakeWord(list[i]) : words::kDeletedWord;
  });
}

int Find(const Lexicon& lex, std::string_view word) {
  if (!words::IsWordText(word)) return -1;
  const words::Word w = words::MakeWord(word);
  const auto at = std::lower_bound(lex.sorted.begin(), lex.sorted.end(), w,
                                   [&](int p, const words::Word& x) { return words::WordLess(lex.words[p], x); });
  return at != lex.sorted.end() && words::WordEqual(lex.words[*at], w) ? *at : -1;
}

std::vector<int> Candidates(const Lexicon& lex, const std::vector<Clue>& clues) {
  std::vector<Bits> guesses;
  std::vector<char> guessed(lex.words.size(), 0);  // a guess is never the secret word
  for (const Clue& clue : clues) {
    const LetterMask m = MaskOf(clue.guess);
    guesses.push_back({m.low, m.high});
    if (const int at = Find(lex, clue.guess); at >= 0) guessed[at] = 1;
  }
  std::vector<int> found;
  for (int w = 0; w < lex.size(); ++w) {
    if (guessed[w]) continue;
    bool agrees = true;
    for (std::size_t i = 0; i < clues.size() && agrees; ++i)
      agrees = engine::Shared(guesses[i], lex.bits[w]) == clues[i].count;
    if (agrees) found.push_back(w);
  }
  return found;
}

std::vector<std::string> Filter(const std::vector<std::string>& list, const std::vector<Clue>& clues) {
  const Lexicon lex = MakeLexicon(list);
  std::vector<std::string> found;
  for (const int w : Candidates(lex, clues)) found.push_back(words::ToString(lex.words[w]));
  return found;
}

}  // namespace helper
