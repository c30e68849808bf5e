// SPDX-License-Identifier: MIT
// The list format: a word count, then groups of words that share their first
// two letters (a count byte, the two letters, three letters a word), decoded
// by the reader rules and encoded as the game writes it; and the merge base
// a list carries past its words.
#include "words/format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "safefile/safefile.h"
#include "words/words.h"

namespace words::internal {

int CountOf(std::span<const unsigned char> bytes) {
  const auto byte = [&](std::size_t i) -> unsigned { return i < bytes.size() ? bytes[i] : 0u; };
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(0) | (byte(1) << 8)));
}

namespace {

// The size of the pieces a load reads a list in: a call between two of them
// costs next to nothing, and a slow read is seen after one piece at most.
constexpr std::size_t kPieceBytes = 8192;

}  // namespace

int ReadListPart(int fd, off_t size, std::vector<unsigned char>& out, BetweenPieces between) {
  out.resize(2);
  ssize_t n = safefile::ReadAt(fd, out.data(), 2, 0);
  if (n < 0) return static_cast<int>(-n);
  out.resize(static_cast<std::size_t>(n));
  if (n < 2) return 0;
  const std::size_t limit =
      std::min(MaxListBytes(CountOf(out)), std::max<std::size_t>(2, static_cast<std::size_t>(size)));
  out.resize(limit);
  std::size_t have = 2;
  while (have < limit) {
    if (have > 2 && between != nullptr) between();
    // Pieces end on multiples of their size; without a call, one piece.
    const std::size_t end = between ? std::min(limit, (have / kPieceBytes + 1) * kPieceBytes) : limit;
    n = safefile::ReadAt(fd, out.data() + have, end - have, static_cast<off_t>(have));
    if (n < 0) return static_cast<int>(-n);
    have += static_cast<std::size_t>(n);
    if (have < end) break;  // the file ends here
  }
  out.resize(have);
  return 0;
}

void Decode(std::span<const unsigned char> bytes, std::size_t fileSize, FileImage& image, std::vector<Word>& out) {
  image.size = fileSize;
  image.count = CountOf(bytes);
  image.used = std::min<std::size_t>(2, bytes.size());
  out.clear();
  if (image.count < 0) {
    // The mark of a rewrite in place that was cut off: a load puts the old list back.
    image.error = image.count == kRewriteMark ? "a save in place was cut off" : "the word count is negative";
    return;
  }
  const auto count = static_cast<std::size_t>(image.count);
  const std::size_t limit = MaxListBytes(image.count);
  if (bytes.size() > limit) bytes = bytes.first(limit);
  out.reserve(count + kSpareRoom);
  const auto endsEarly = [&] {
    if (fileSize > limit)
      image.error =
          "the words are spread over more than " + std::to_string(limit) + " bytes (more empty groups than words)";
    else
      image.error = "the file ends before word " + std::to_string(out.size() + 1) + " of " + std::to_string(count);
  };
  std::size_t pos = 2;
  while (out.size() < count) {
    if (pos + 3 > bytes.size()) return endsEarly();
    const std::size_t n = bytes[pos];
    const unsigned char first = bytes[pos + 1], second = bytes[pos + 2];
    image.groupSizes.push_back(static_cast<int>(n));
    pos += 3;
    const std::size_t take = std::min(n, count - out.size());
    if (pos + 3 * take > bytes.size()) {
      for (; pos + 3 <= bytes.size(); pos += 3)
        out.push_back(Word{first, second, bytes[pos], bytes[pos + 1], bytes[pos + 2]});
      return endsEarly();
    }
    for (std::size_t k = 0; k < take; ++k, pos += 3)
      out.push_back(Word{first, second, bytes[pos], bytes[pos + 1], bytes[pos + 2]});
    image.used = pos;
  }
  image.used = std::max(image.used, pos);
  image.ok = true;
}

std::span<const unsigned char> ListPart(const std::vector<unsigned char>& bytes, const FileImage& image) {
  return std::span<const unsigned char>(bytes).first(std::min(image.used, bytes.size()));
}

bool Marked(std::span<const unsigned char> bytes) {
  return bytes.size() >= 2 && bytes[0] == kMarkBytes[0] && bytes[1] == kMarkBytes[1];
}

namespace {

constexpr std::array<unsigned char, 8> kBaseMagic = {'Z', 'O', 'R', 'P', 'S', 'B', 'A', 'S'};
constexpr std::size_t kLengthBytes = 4, kSumBytes = 8;
constexpr std::size_t kBaseHead = kBaseMagic.size() + kLengthBytes;
// The most the two lists can take: neither passes kMaxWords words.
constexpr std::size_t kMostBaseBody = 2 * MaxListBytes(kMaxWords);

// FNV-1a, 64 bits: a block cut short or overwritten by an older version's
// save is told from a whole one.
std::uint64_t Checksum(std::span<const unsigned char> bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ULL;
  return h;
}

void PutNumber(std::vector<unsigned char>& out, std::uint64_t v, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
std::uint64_t GetNumber(std::span<const unsigned char> in, std::size_t bytes) {
  std::uint64_t v = 0;
  for (std::size_t i = bytes; i-- > 0;) v = (v << 8) | in[i];
  return v;
}

// The body's length from a block's head, when the head is one.
std::optional<std::size_t> BodyLength(std::span<const unsigned char> head) {
  if (head.size() < kBaseHead || !std::equal(kBaseMagic.begin(), kBaseMagic.end(), head.begin())) return std::nullopt;
  const std::uint64_t length = GetNumber(head.subspan(kBaseMagic.size()), kLengthBytes);
  if (length > kMostBaseBody) return std::nullopt;
  return static_cast<std::size_t>(length);
}

// One list of the body, from its start; `at` moves past it.
std::optional<std::vector<Word>> BodyList(std::span<const unsigned char> body, std::size_t& at) {
  FileImage image;
  Decode(body.subspan(at), body.size() - at, image, image.words);
  if (!image.ok) return std::nullopt;
  at += image.used;
  return std::move(image.words);
}

}  // namespace

bool LooksLikeBase(std::span<const unsigned char> tail) {
  return tail.size() >= kBaseMagic.size() && std::equal(kBaseMagic.begin(), kBaseMagic.end(), tail.begin());
}

std::vector<unsigned char> EncodeBase(const MergeBase& base) {
  const std::vector<unsigned char> bundled = EncodeList(base.bundled), own = EncodeList(base.own);
  std::vector<unsigned char> out(kBaseMagic.begin(), kBaseMagic.end());
  PutNumber(out, bundled.size() + own.size(), kLengthBytes);
  out.insert(out.end(), bundled.begin(), bundled.end());
  out.insert(out.end(), own.begin(), own.end());
  PutNumber(out, Checksum(out), kSumBytes);
  return out;
}

std::optional<MergeBase> DecodeBase(std::span<const unsigned char> tail) {
  const std::optional<std::size_t> length = BodyLength(tail);
  if (!length || tail.size() < kBaseHead + *length + kSumBytes) return std::nullopt;
  const auto sum = tail.subspan(kBaseHead + *length, kSumBytes);
  if (GetNumber(sum, kSumBytes) != Checksum(tail.first(kBaseHead + *length))) return std::nullopt;
  const auto body = tail.subspan(kBaseHead, *length);
  std::size_t at = 0;
  std::optional<std::vector<Word>> bundled = BodyList(body, at);
  std::optional<std::vector<Word>> own = bundled ? BodyList(body, at) : std::nullopt;
  if (!own || at != body.size()) return std::nullopt;
  return MergeBase{std::move(*bundled), std::move(*own)};
}

int ReadBase(int fd, std::size_t at, off_t size, std::optional<MergeBase>& base, std::size_t* blockBytes) {
  base.reset();
  const auto left = static_cast<std::size_t>(std::max<off_t>(0, size - static_cast<off_t>(at)));
  std::vector<unsigned char> block(std::min(left, kBaseHead));
  ssize_t n = safefile::ReadAt(fd, block.data(), block.size(), static_cast<off_t>(at));
  if (n < 0) return static_cast<int>(-n);
  block.resize(static_cast<std::size_t>(n));
  const std::optional<std::size_t> length = BodyLength(block);
  if (!length || left < kBaseHead + *length + kSumBytes) return 0;
  block.resize(kBaseHead + *length + kSumBytes);
  const std::size_t rest = block.size() - kBaseHead;
  n = safefile::ReadAt(fd, block.data() + kBaseHead, rest, static_cast<off_t>(at + kBaseHead));
  if (n < 0) return static_cast<int>(-n);
  if (static_cast<std::size_t>(n) == rest) base = DecodeBase(block);
  if (base && blockBytes != nullptr) *blockBytes = block.size();
  return 0;
}

}  // namespace words::internal

namespace words {

std::optional<MergeBase> CarriedBase(std::span<const unsigned char> file) {
  FileImage image;
  internal::Decode(file, file.size(), image, image.words);
  if (!image.ok) return std::nullopt;
  return internal::DecodeBase(file.subspan(image.used));
}

FileImage ReadImage(std::span<const unsigned char> bytes) {
  FileImage image;
  internal::Decode(bytes, bytes.size(), image, image.words);
  return image;
}

namespace {

// The most words the game writes in one group.
constexpr std::size_t kMostInGroup = 31;

// Where the group that starts at `start` of `sorted` ends: past its last word.
std::size_t GroupEnd(std::span<const Word> sorted, std::size_t start) {
  const unsigned char a = sorted[start][0], b = sorted[start][1];
  std::size_t end = start + 1;
  while (end < sorted.size() && end < start + kMostInGroup && sorted[end][0] == a && sorted[end][1] == b) ++end;
  return end;
}

}  // namespace

std::vector<unsigned char> EncodeList(std::span<const Word> sorted) {
  const int count = static_cast<int>(sorted.size());
  // The size first, so the bytes are written straight into a buffer of it.
  std::size_t groups = 0;
  for (std::size_t start = 0; start < sorted.size(); start = GroupEnd(sorted, start)) ++groups;
  std::vector<unsigned char> out(2 + 3 * groups + 3 * sorted.size());
  unsigned char* put = out.data();
  *put++ = static_cast<unsigned char>(count & 0xFF);
  *put++ = static_cast<unsigned char>((count >> 8) & 0xFF);
  for (std::size_t start = 0; start < sorted.size();) {
    const std::size_t end = GroupEnd(sorted, start);
    *put++ = static_cast<unsigned char>(end - start);
    *put++ = sorted[start][0];
    *put++ = sorted[start][1];
    for (; start < end; ++start) {
      *put++ = sorted[start][2];
      *put++ = sorted[start][3];
      *put++ = sorted[start][4];
    }
  }
  return out;
}

}  // namespace words
