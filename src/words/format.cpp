// SPDX-License-Identifier: MIT
// The list format: a word count, then groups of words that share their first
// two letters (a count byte, the two letters, three letters a word), decoded
// by the reader rules and encoded as the game writes it.
#include "words/format.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "words/words.h"

namespace words::internal {

// Turns a file's bytes into words, and a word list back into bytes. ReadImage hands the whole file
// to Decode, which reads the count, then group after group until it has that many words, leaving
// either ok or an error in the image. Decode appends to the group sizes and never clears an
// earlier ok, so it needs a fresh image. ListPart relies on the used length Decode leaves.
void Decode(std::span<const unsigned char> bytes, std::size_t fileSize, FileImage& image, std::vector<Word>& out) {
  image.size = fileSize;
  const auto byte = [&](std::size_t i) -> unsigned { return i < bytes.size() ? bytes[i] : 0u; };
  // Missing bytes read as zero, so an empty file is an empty list; bytes 00 80 give 0x8000, which
  // the signed cast turns into -32768, the mark.
  image.count = static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(0) | (byte(1) << 8)));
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
    // A group may promise more than the count leaves: with 5 words due, 3 read and n = 30, only 2
    // are taken, though groupSizes keeps 30.
    const std::size_t take = std::min(n, count - out.size());
    if (pos + 3 * take > bytes.size()) {
      // Whole words before the cut are kept, but used stays at the end of the last complete group.
      for (; pos + 3 <= bytes.size(); pos += 3)
        out.push_back(Word{first, second, bytes[pos], bytes[pos + 1], bytes[pos + 2]});
      return endsEarly();
    }
    for (std::size_t k = 0; k < take; ++k, pos += 3)
      out.push_back(Word{first, second, bytes[pos], bytes[pos + 1], bytes[pos + 2]});
    image.used = pos;
  }
  // A count of zero skips the loop and sets used to 2 even for an empty file, hence the clamp in
  // ListPart.
  image.used = std::max(image.used, pos);
  image.ok = true;
}

std::span<const unsigned char> ListPart(const std::vector<unsigned char>& bytes, const FileImage& image) {
  return std::span<const unsigned char>(bytes).first(std::min(image.used, bytes.size()));
}

bool Marked(std::span<const unsigned char> bytes) {
  return bytes.size() >= 2 && bytes[0] == kMarkBytes[0] && bytes[1] == kMarkBytes[1];
}

}  // namespace words::internal

namespace words {

FileImage ReadImage(std::span<const unsigned char> bytes) {
  FileImage image;
  internal::Decode(bytes, bytes.size(), image, image.words);
  return image;
}

std::vector<unsigned char> EncodeList(std::span<const Word> sorted) {
  const int count = static_cast<int>(sorted.size());
  std::vector<unsigned char> out;
  // At worst each word has its own group: 3 header bytes and 3 letters.
  out.reserve(2 + 6 * sorted.size());
  out.push_back(static_cast<unsigned char>(count & 0xFF));
  out.push_back(static_cast<unsigned char>((count >> 8) & 0xFF));
  int start = 1;
  auto at = [&](int p) -> const Word& { return sorted[static_cast<std::size_t>(p - 1)]; };
  while (start <= count) {
    const unsigned char a = at(start)[0], b = at(start)[1];
    // A group stops at 31 words, so 40 sharing their first two letters become groups of 31 and 9.
    int end = start;
    while (end < count && end < start + 30 && at(end + 1)[0] == a && at(end + 1)[1] == b) ++end;
    out.push_back(static_cast<unsigned char>(end - start + 1));
    out.push_back(a);
    out.push_back(b);
    for (int e = start; e <= end; ++e) out.insert(out.end(), at(e).begin() + 2, at(e).end());
    start = end + 1;
  }
  return out;
}

}  // namespace words
