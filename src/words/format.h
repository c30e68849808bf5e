// SPDX-License-Identifier: MIT
// The list format inside the WORDS module: decoding a file's bytes by the
// reader rules, the mark of a rewrite in place and the merge base a list
// carries past its words. ReadImage, EncodeList and CarriedBase, which others
// use too, are declared in words.h.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "words/words.h"

namespace words::internal {

// The count field at the front of a list's bytes: a signed 16-bit number,
// low byte first (a missing byte reads as 0).
int CountOf(std::span<const unsigned char> bytes);

// Called between the pieces a load reads a list in, so that the screen code
// can show the load's progress when the read takes long (a slow or network
// disk); nullptr: the list is read in one go.
using BetweenPieces = void (*)();

// Reads what the count field of the list `fd` (`size` bytes by its fstat)
// can need: the two bytes of the count, then no more than MaxListBytes in
// all, nor more than `size` says is there (so a normal list is read into a
// buffer of its own size). 0 or the error.
int ReadListPart(int fd, off_t size, std::vector<unsigned char>& out, BetweenPieces between = nullptr);

// Reads the file's words into `out` by the reader rules, reading no further
// than MaxListBytes; `fileSize` is the size of the whole file, of which
// `bytes` may be only the start.
void Decode(std::span<const unsigned char> bytes, std::size_t fileSize, FileImage& image, std::vector<Word>& out);

// The list part of a file's bytes: its count and the groups the reader rules read.
std::span<const unsigned char> ListPart(const std::vector<unsigned char>& bytes, const FileImage& image);

// The count a rewrite in place writes first and replaces last: negative, so
// no reader takes the list while its body is half written.
inline constexpr int kRewriteMark = -32768;
// Its first bytes: kRewriteMark as the count.
inline constexpr unsigned char kMarkBytes[2] = {0x00, 0x80};

// Whether `bytes` begin with the mark.
bool Marked(std::span<const unsigned char> bytes);

// The merge base a list carries (MergeBase) as the block that follows its
// words: a magic, the length of what follows, the bundled list and the
// player's own words of it as two lists in the list format, and a checksum
// of all before it. Readers of the format stop at the words, so they never
// see it.
std::vector<unsigned char> EncodeBase(const MergeBase& base);
// The block at the start of `tail` (the bytes past a list's words); nothing
// when there is no whole one.
std::optional<MergeBase> DecodeBase(std::span<const unsigned char> tail);
// Whether `tail` begins as a block does (its magic), whole or not.
bool LooksLikeBase(std::span<const unsigned char> tail);
// Reads the block at `at` in the file `fd` of `size` bytes into `base`
// (nothing when there is no whole one), and the bytes it takes into
// `blockBytes` when given. 0 or the error.
int ReadBase(int fd, std::size_t at, off_t size, std::optional<MergeBase>& base, std::size_t* blockBytes = nullptr);

}  // namespace words::internal
