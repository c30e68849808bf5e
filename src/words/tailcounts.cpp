// SPDX-License-Identifier: MIT
#include "words/tailcounts.h"

#include <utility>

namespace words::internal {

namespace {

// A slot holds the key + 1 in its low 40 bits (0 for a free slot) and the
// count above them.
constexpr int kKeyBits = 40;
constexpr std::uint64_t kKeyMask = (std::uint64_t{1} << kKeyBits) - 1;
constexpr std::uint64_t kOne = std::uint64_t{1} << kKeyBits;
constexpr std::size_t kFirstSize = 64;

}  // namespace

void TailCounts::Clear() {
  slots_.clear();
  used_ = 0;
}

void TailCounts::Add(std::uint64_t key) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  std::uint64_t& slot = slots_[IndexOf(key)];
  if (slot == 0) {
    slot = key + 1;
    ++used_;
  }
  slot += kOne;
}

void TailCounts::Remove(std::uint64_t key) {
  if (slots_.empty()) return;
  std::uint64_t& slot = slots_[IndexOf(key)];
  if (slot >= kOne) slot -= kOne;
}

bool TailCounts::Holds(std::uint64_t key) const { return !slots_.empty() && slots_[IndexOf(key)] >= kOne; }

std::size_t TailCounts::IndexOf(std::uint64_t key) const {
  // Fibonacci hashing: the top bits of the key times 2^64 / golden ratio.
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
  while (slots_[i] != 0 && (slots_[i] & kKeyMask) != key + 1) i = (i + 1) & mask;
  return i;
}

void TailCounts::Grow() {
  std::vector<std::uint64_t> old = std::move(slots_);
  slots_.assign(old.empty() ? kFirstSize : old.size() * 2, 0);
  bits_ = __builtin_ctzll(slots_.size());
  for (const std::uint64_t slot : old)
    if (slot != 0) slots_[IndexOf((slot & kKeyMask) - 1)] = slot;
}

}  // namespace words::internal
