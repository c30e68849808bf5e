// SPDX-License-Identifier: MIT
// What the rewrite in place (inplace.cpp) and the putting back of an earlier
// version's copy of the old list (oldcopy.cpp) share: the front written as a
// rewrite writes it, exact reads, and the 64-bit numbers of their headers.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace words::internal {

// The bytes of each number in a trailer or a copy's header (little-endian).
inline constexpr std::size_t kFieldBytes = sizeof(std::uint64_t);
std::uint64_t GetU64(const unsigned char* p);

// Reads exactly `n` bytes at `offset`; 0 or the error (EIO when the file is shorter).
int ReadExactly(int fd, std::vector<unsigned char>& out, std::size_t n, off_t offset);

// Writes `bytes` over the front of the list `fd` as a rewrite does: the mark,
// synced; the body, synced; the true count, synced. 0 or the error.
int WriteFront(int fd, std::span<const unsigned char> bytes);

}  // namespace words::internal
