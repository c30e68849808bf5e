// SPDX-License-Identifier: MIT
#include "words/tailcounts.h"

#include <utility>

namespace words::internal {

namespace {

// A power of two, which doubling keeps and IndexOf's mask and shift need; 64 slots take 32 words
// before Grow.
constexpr std::size_t kFirstSize = 64;

}  // namespace

std::uint64_t TailCounts::KeyOf(std::uint32_t code) {
  std::uint64_t key = 0;
  // The lowest byte is the last letter: code 27 gives AAABB.
  for (int byte = 0; byte < 5; ++byte, code /= kLetters) key |= std::uint64_t{'A' + code % kLetters} << (8 * byte);
  return key;
}

void TailCounts::Clear() {
  slots_.clear();
  used_ = 0;
  others_.clear();
}

void TailCounts::Add(std::uint64_t key) {
  const std::uint32_t code = LetterCode(key);
  if (code == kNotLetters) {
    ++others_[key];
    return;
  }
  std::uint32_t& slot = SlotOf(key, code);
  // One more kOne on a count of 255 would overflow the slot and wrap the count to 0, so the 256th
  // copy goes to `others_`.
  if (CountIn(slot) == kMostCount)
    ++others_[key];
  else
    slot += kOne;
}

bool TailCounts::AddFirstOther(std::uint64_t key) {
  int& count = others_[key];
  if (count != 0) return false;
  count = 1;
  return true;
}

void TailCounts::Remove(std::uint64_t key) {
  // The copies counted beside a slot go first.
  if (const auto it = others_.find(key); it != others_.end()) {
    // Holds tests only for presence here, so an entry at 0 must go.
    if (--it->second == 0) others_.erase(it);
    return;
  }
  const std::uint32_t code = LetterCode(key);
  if (code == kNotLetters || slots_.empty()) return;
  std::uint32_t& slot = slots_[IndexOf(key, code)];
  // The code stays at count 0: a freed slot would cut the probe path to keys placed beyond it.
  if (CountIn(slot) != 0) slot -= kOne;
}

bool TailCounts::Holds(std::uint64_t key) const {
  const std::uint32_t code = LetterCode(key);
  if (code == kNotLetters) return others_.count(key) != 0;
  return !slots_.empty() && CountIn(slots_[IndexOf(key, code)]) != 0;
}

void TailCounts::Grow() { Rehash(slots_.empty() ? kFirstSize : slots_.size() * 2); }

void TailCounts::Reserve(std::size_t more) {
  if (more == 0) return;
  // From an empty table, 100 more keys take 64 to 128 to 256, since 200 exceeds 128.
  std::size_t size = slots_.empty() ? kFirstSize : slots_.size();
  while ((used_ + more) * 2 > size) size *= 2;
  if (size > slots_.size()) Rehash(size);
}

void TailCounts::Rehash(std::size_t size) {
  std::vector<std::uint32_t> old = std::move(slots_);
  slots_.assign(size, 0);
  // IndexOf shifts by `bits_`, so it is set before any slot moves.
  bits_ = __builtin_ctzll(slots_.size());
  for (const std::uint32_t slot : old)
    if (slot != 0) {
      const std::uint32_t code = (slot & kCodeMask) - 1;
      slots_[IndexOf(KeyOf(code), code)] = slot;
    }
}

}  // namespace words::internal
