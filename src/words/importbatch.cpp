// SPDX-License-Identifier: MIT
// The sorts of an import: the words of a whole file at once, and the tail a
// save puts in order.
#include "words/importbatch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "words/words.h"

namespace words {

namespace internal {

// One pass a byte from the last, each keeping the order of the words it finds
// equal, so after the first byte's pass the words are in order; linear in the
// words, where comparing them is not. The five passes leave the result in `to`.
void RadixSort(Word* from, Word* to, std::size_t n) {
  constexpr int kBytes = static_cast<int>(std::tuple_size_v<Word>);
  static_assert(kBytes % 2 == 1);
  // Every pass's counts from one read of the words.
  std::array<std::array<std::size_t, 257>, kBytes> starts{};
  for (std::size_t i = 0; i < n; ++i)
    for (int b = 0; b < kBytes; ++b) ++starts[b][from[i][b] + 1];
  for (int b = kBytes - 1; b >= 0; --b) {
    std::array<std::size_t, 257>& start = starts[b];
    for (int v = 0; v < 256; ++v) start[v + 1] += start[v];
    for (std::size_t i = 0; i < n; ++i) to[start[from[i][b]]++] = from[i];
    std::swap(from, to);
  }
}

}  // namespace internal

namespace {

// Letter codes take 24 bits (26^5 < 2^24): sorted first by their top 12.
constexpr int kLowBits = 12;
constexpr std::uint32_t kBuckets = std::uint32_t{1} << (24 - kLowBits);
// The longest run sorted by insertion; a longer one (many words of one
// beginning) by std::sort.
constexpr std::uint32_t kShortRun = 16;

// Sorts `codes` where they stand, with no second buffer: each code is moved
// straight into the run of its top bits (in a chain of swaps), then each run,
// a handful of codes, is sorted on its own.
void SortCodes(std::vector<std::uint32_t>& codes) {
  std::vector<std::uint32_t> start(kBuckets + 1, 0);
  for (const std::uint32_t c : codes) ++start[(c >> kLowBits) + 1];
  for (std::uint32_t b = 0; b < kBuckets; ++b) start[b + 1] += start[b];
  std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
  for (std::uint32_t b = 0; b < kBuckets; ++b)
    while (next[b] < start[b + 1]) {
      std::uint32_t c = codes[next[b]];
      for (std::uint32_t d = c >> kLowBits; d != b; d = c >> kLowBits) std::swap(c, codes[next[d]++]);
      codes[next[b]++] = c;
    }
  const auto at = [&codes](std::uint32_t i) { return codes.begin() + static_cast<long>(i); };
  for (std::uint32_t b = 0; b < kBuckets; ++b) {
    const std::uint32_t from = start[b], to = start[b + 1];
    if (to - from > kShortRun) {
      std::sort(at(from), at(to));
      continue;
    }
    for (std::uint32_t i = from + 1; i < to; ++i) {  // an insertion sort, the quickest for a few
      const std::uint32_t c = codes[i];
      std::uint32_t j = i;
      for (; j > from && codes[j - 1] > c; --j) codes[j] = codes[j - 1];
      codes[j] = c;
    }
  }
}

// LetterCode's inverse.
Word WordOfCode(std::uint32_t code) {
  Word w{};
  for (std::size_t i = w.size(); i-- > 0; code /= 26) w[i] = static_cast<unsigned char>('A' + code % 26);
  return w;
}

}  // namespace

int ImportBatch(std::vector<std::uint32_t>& codes) {
  if (codes.empty()) return 0;
  SortCodes(codes);
  // The sorted part is walked beside the sorted codes, so that a word it
  // holds is found in one pass over both.
  // The room is made first: making it may move the list.
  const auto capacity = static_cast<std::size_t>(Capacity());
  Word* fresh = internal::RoomAfterSorted(codes.size());
  const std::span<const Word> sorted = internal::SortedPart();
  std::size_t k = 0, added = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i > 0 && codes[i] == codes[i - 1]) continue;
    const Word w = WordOfCode(codes[i]);
    const std::uint64_t key = WordKey(w);
    while (k < sorted.size() && WordKey(sorted[k]) < key) ++k;
    if (k < sorted.size() && WordKey(sorted[k]) == key) continue;
    fresh[added++] = w;
  }
  internal::FoldInSorted(added, capacity);
  return static_cast<int>(added);
}

}  // namespace words
