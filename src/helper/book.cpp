// SPDX-License-Identifier: MIT
// The opening book's bytes, its keys, and its answer for a position.
#include "helper/book.h"

#include <algorithm>
#include <memory>

#include "helper/engine.h"

namespace helper {
namespace {

// The file: kMagic, the version (4 bytes), the lexicon's hash (8) and size
// (4), the entries' count (4), the entries (kEntryBytes each: the set's hash
// 8, its size 4, the guess 5, the total 4), then the checksum of all before
// it (8). Numbers little-endian.
constexpr std::string_view kMagic = "ZORPBOOK";
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderBytes = kMagic.size() + 4 + 8 + 4 + 4;
constexpr std::size_t kEntryBytes = 8 + 4 + words::kWordLength + 4;
constexpr std::size_t kSumBytes = 8;
constexpr std::uint64_t kMostNumber = 0xffffffffu;  // what 4 bytes hold

// FNV-1a, 64 bits.
constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
std::uint64_t Fnv(std::uint64_t h, std::string_view bytes) {
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
  return h;
}

// A 64-bit finaliser, so that every bit of a set's hash hangs on every position.
std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 33);
}

void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}
std::uint64_t Get(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= std::uint64_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
  return value;
}

bool EntryBefore(const BookEntry& a, const BookEntry& b) { return a.set != b.set ? a.set < b.set : a.size < b.size; }

// The entry read at `at`; false when it cannot be one.
bool ReadEntry(std::string_view bytes, std::size_t at, BookEntry& e) {
  e.set = Get(bytes, at, 8);
  e.size = static_cast<int>(Get(bytes, at + 8, 4));
  e.guess = std::string(bytes.substr(at + 12, words::kWordLength));
  e.total = static_cast<long long>(Get(bytes, at + 12 + words::kWordLength, 4));
  return e.size > 0 && words::IsWordText(e.guess) && e.total >= e.size;
}

}  // namespace

std::uint64_t LexiconHash(const Lexicon& lex) {
  std::uint64_t h = kFnvBasis;
  for (const words::Word& w : lex.words) h = Fnv(h, {reinterpret_cast<const char*>(w.data()), w.size()});
  return Mix(h ^ static_cast<std::uint64_t>(lex.words.size()));
}

std::uint64_t SetHash(const std::vector<int>& cand) {
  std::uint64_t h = Mix(static_cast<std::uint64_t>(cand.size()) + 0x9e3779b97f4a7c15ull);
  for (const int w : cand) h = Mix(h ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(w)));
  return h;
}

std::string EncodeBook(const Book& book) {
  std::string out(kMagic);
  Put(out, kVersion, 4);
  Put(out, book.lexicon, 8);
  Put(out, static_cast<std::uint64_t>(book.words), 4);
  Put(out, book.entries.size(), 4);
  for (const BookEntry& e : book.entries) {
    Put(out, e.set, 8);
    Put(out, static_cast<std::uint64_t>(e.size), 4);
    out += e.guess.substr(0, words::kWordLength);
    Put(out, static_cast<std::uint64_t>(std::min<long long>(e.total, kMostNumber)), 4);
  }
  Put(out, Fnv(kFnvBasis, out), kSumBytes);
  return out;
}

std::optional<Book> DecodeBook(std::string_view bytes) {
  if (bytes.size() < kHeaderBytes + kSumBytes || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  if (Get(bytes, kMagic.size(), 4) != kVersion) return std::nullopt;
  const std::size_t count = Get(bytes, kHeaderBytes - 4, 4);
  if (count > (bytes.size() - kHeaderBytes - kSumBytes) / kEntryBytes ||
      bytes.size() != kHeaderBytes + count * kEntryBytes + kSumBytes)
    return std::nullopt;
  const std::size_t body = bytes.size() - kSumBytes;
  if (Get(bytes, body, 8) != Fnv(kFnvBasis, bytes.substr(0, body))) return std::nullopt;
  Book book;
  book.lexicon = Get(bytes, kMagic.size() + 4, 8);
  book.words = static_cast<int>(Get(bytes, kMagic.size() + 12, 4));
  book.entries.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!ReadEntry(bytes, kHeaderBytes + i * kEntryBytes, book.entries[i])) return std::nullopt;
    // In order and each position once, as the book is written.
    if (i > 0 && !EntryBefore(book.entries[i - 1], book.entries[i])) return std::nullopt;
  }
  return book;
}

bool AttachBook(Lexicon& lex, std::string_view bytes) {
  lex.book.reset();
  std::optional<Book> book = DecodeBook(bytes);
  if (!book || book->lexicon != LexiconHash(lex) || book->words != lex.size()) return false;
  lex.book = std::make_shared<const Book>(std::move(*book));
  return true;
}

namespace engine {

bool BookChoice(const Lexicon& lex, const std::vector<int>& cand, Rated& rated, double& guessesLeft) {
  if (lex.book == nullptr || cand.empty()) return false;
  const std::vector<BookEntry>& entries = lex.book->entries;
  const BookEntry key{SetHash(cand), static_cast<int>(cand.size()), {}, 0};
  const auto at = std::lower_bound(entries.begin(), entries.end(), key, EntryBefore);
  if (at == entries.end() || at->set != key.set || at->size != key.size) return false;
  const int g = Find(lex, at->guess);
  if (g < 0) return false;  // no word of this list: the book is not taken at its word
  Rated r{g, false, 0, {}};
  const Bits gb = lex.bits[static_cast<std::size_t>(g)];
  for (const int w : cand) {
    if (w == g)
      r.candidate = true;
    else
      ++r.h[static_cast<std::size_t>(Shared(gb, lex.bits[static_cast<std::size_t>(w)]))];
  }
  // A guess that shows every candidate the same count would tell nothing.
  if (!r.candidate && *std::max_element(r.h.begin(), r.h.end()) == key.size) return false;
  r.key = static_cast<double>(at->total) / key.size;
  r.booked = true;
  rated = r;
  guessesLeft = r.key;
  return true;
}

}  // namespace engine
}  // namespace helper
