// SPDX-License-Identifier: MIT
// The count of each word in the store's appended tail, inside the WORDS module only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace words::internal {

// How often each word (by WordKey) stands in the appended tail: an open
// hash table, so that a lookup or an addition costs the same however long the
// tail has grown. A word deleted from the tail keeps its slot with a count of
// 0, so no slot is ever emptied between two clears.
class TailCounts {
 public:
  void Clear();
  void Add(std::uint64_t key);
  void Remove(std::uint64_t key);
  bool Holds(std::uint64_t key) const;

 private:
  // The slot of `key`, or the free one where it would go.
  std::size_t IndexOf(std::uint64_t key) const;
  void Grow();
  std::vector<std::uint64_t> slots_;  // a power of two in size, at most half used
  std::size_t used_ = 0;
  int bits_ = 0;  // log2 of the size
};

}  // namespace words::internal
