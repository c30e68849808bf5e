// SPDX-License-Identifier: MIT
// The count of each word in the store's appended tail, inside the WORDS module only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace words::internal {

// How often each word (by WordKey) stands in the appended tail: an open
// hash table, so that a lookup or an addition costs the same however long the
// tail has grown. A word deleted from the tail keeps its slot with a count of
// 0, so no slot is ever emptied between two clears.
//
// The words are five letters A-Z but for odd entries of a damaged list: a
// slot of four bytes holds one of them, which keeps the table of a whole
// list's import small. The rest, and the copies of a word past the most a
// slot counts, are counted beside it. The lookups an import makes for every
// word are here, to be compiled into its loop.
class TailCounts {
 public:
  void Clear();
  void Add(std::uint64_t key);
  // Adds `key` when it has no count: whether it did (an import's one lookup).
  bool AddFirst(std::uint64_t key) {
    const std::uint32_t code = LetterCode(key);
    if (code == kNotLetters) return AddFirstOther(key);
    std::uint32_t& slot = SlotOf(key, code);
    if (CountIn(slot) != 0) return false;
    slot += kOne;
    return true;
  }
  void Remove(std::uint64_t key);
  bool Holds(std::uint64_t key) const;
  // Room for `more` keys not counted yet, made at once.
  void Reserve(std::size_t more);

 private:
  // A slot holds the word's code + 1 in its low 24 bits (0 for a free slot;
  // 26^5 codes fit) and the count in the byte above them.
  static constexpr int kCodeBits = 24;
  static constexpr std::uint32_t kCodeMask = (std::uint32_t{1} << kCodeBits) - 1;
  static constexpr std::uint32_t kOne = std::uint32_t{1} << kCodeBits;
  static constexpr std::uint32_t kMostCount = 0xFF;
  static constexpr std::uint32_t kLetters = 26;
  // What LetterCode gives for a word of other bytes than A-Z.
  static constexpr std::uint32_t kNotLetters = ~std::uint32_t{0};
  static std::uint32_t CountIn(std::uint32_t slot) { return slot >> kCodeBits; }

  // The number of a word of five letters A-Z (by WordKey) among all of
  // them, 0 to 26^5 - 1, else kNotLetters. The letters' places are worked
  // out side by side, with one test for all: a chain of five steps would
  // hold up every lookup.
  static std::uint32_t LetterCode(std::uint64_t key) {
    const auto at = [key](int byte) { return static_cast<std::uint32_t>((key >> (8 * byte)) & 0xFF) - 'A'; };
    const std::uint32_t l0 = at(4), l1 = at(3), l2 = at(2), l3 = at(1), l4 = at(0);
    if ((l0 >= kLetters) || (l1 >= kLetters) || (l2 >= kLetters) || (l3 >= kLetters) || (l4 >= kLetters))
      return kNotLetters;
    return l0 * (kLetters * kLetters * kLetters * kLetters) + l1 * (kLetters * kLetters * kLetters) +
           l2 * (kLetters * kLetters) + l3 * kLetters + l4;
  }
  // LetterCode's inverse.
  static std::uint64_t KeyOf(std::uint32_t code);

  // The slot of `key`, numbered `code`, or the free one where it would go.
  std::size_t IndexOf(std::uint64_t key, std::uint32_t code) const {
    // Fibonacci hashing: the top bits of the key times 2^64 / golden ratio.
    // The key, not its code, so that the slot is read while the code is made.
    const std::size_t mask = slots_.size() - 1;
    auto i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
    while (slots_[i] != 0 && (slots_[i] & kCodeMask) != code + 1) i = (i + 1) & mask;
    return i;
  }
  // The slot of `key`, made when missing, after making room for it.
  std::uint32_t& SlotOf(std::uint64_t key, std::uint32_t code) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    std::uint32_t& slot = slots_[IndexOf(key, code)];
    if (slot == 0) {
      slot = code + 1;
      ++used_;
    }
    return slot;
  }
  bool AddFirstOther(std::uint64_t key);
  // Doubles the table.
  void Grow();
  // Moves the keys into a table of `size` slots.
  void Rehash(std::size_t size);
  std::vector<std::uint32_t> slots_;  // a power of two in size, at most half used
  std::size_t used_ = 0;
  int bits_ = 0;  // log2 of the size
  // The counts of words not of five letters A-Z, and those past what a slot
  // holds (a slot at its most counts on here).
  std::map<std::uint64_t, int> others_;
};

}  // namespace words::internal
