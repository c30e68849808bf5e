// SPDX-License-Identifier: MIT
// The sorts of an import: the words of a whole file at once, and the tail a
// save puts in order.
#include "words/importbatch.h"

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

// Letter codes take 24 bits (26^5 < 2^24): two passes of 12.
constexpr int kDigitBits = 12;
constexpr std::uint32_t kDigits = std::uint32_t{1} << kDigitBits;

// Sorts `codes` by a radix sort of two passes, the low digit first, through
// a second buffer; the result ends where it began. Each pass reads the codes
// in order and writes each where its digit's run goes on, which costs less
// than moving them where they stand.
void SortCodes(std::vector<std::uint32_t>& codes) {
  std::vector<std::uint32_t> spare(codes.size());
  std::vector<std::uint32_t> starts(std::size_t{2} * (kDigits + 1), 0);
  std::uint32_t* low = starts.data();
  std::uint32_t* high = low + kDigits + 1;
  for (const std::uint32_t c : codes) {
    ++low[(c & (kDigits - 1)) + 1];
    ++high[(c >> kDigitBits) + 1];
  }
  for (std::uint32_t v = 0; v < kDigits; ++v) {
    low[v + 1] += low[v];
    high[v + 1] += high[v];
  }
  for (const std::uint32_t c : codes) spare[low[c & (kDigits - 1)]++] = c;
  for (const std::uint32_t c : spare) codes[high[c >> kDigitBits]++] = c;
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
