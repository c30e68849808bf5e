// The word store (the in-memory word list with its prefix index, lookup,
// appending and the secret word) and the word list file ZWORDS.ZOR.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace words {

using Word = std::array<unsigned char, 5>;

inline constexpr int kSpareRoom = 200;   // entries added to the capacity at load
inline constexpr int kMaxWords = 32767;  // the most the file's signed 16-bit count can give
inline constexpr Word kDeletedWord = {255, 255, 255, 255, 255};

// Words compare byte by byte as unsigned values: as the number whose digits
// (base 256) are the five bytes, most significant first.
inline std::uint64_t WordKey(const Word& w) {
  std::uint32_t head;
  std::memcpy(&head, w.data(), 4);
  return (static_cast<std::uint64_t>(__builtin_bswap32(head)) << 8) | w[4];
}
inline bool WordLess(const Word& a, const Word& b) { return WordKey(a) < WordKey(b); }
inline bool WordEqual(const Word& a, const Word& b) { return WordKey(a) == WordKey(b); }

// Five characters of text as a word: a shorter text is filled with blanks, a longer one cut.
Word MakeWord(std::string_view text);
std::string ToString(const Word& w);

// Thrown by LoadWordList after it has shown the read-failure message; the
// program then ends.
struct ReadFailure {};

// The file the store is loaded from and saved to ("ZWORDS.ZOR" in the current folder).
void SetFileName(std::string path);
const std::string& FileName();

// Reads the file into the store, showing the progress row on the screen.
void LoadWordList();
// Sorts the store and writes the file, when the list changed. A failed write
// is shown in one line, waits for a key and leaves the list marked changed.
void SaveWordList();
// The same without any screen output; "" when it worked or there was nothing
// to save, else what failed.
std::string SaveWordListQuietly();

void BuildPrefixIndex();
bool IsKnownWord(std::string_view word);
void AppendWord(std::string_view word);
void PickSecretWord();
std::string GetSecretWord();

// The store's state.
int WordCount();
int AddedCount();
int AddRoom();  // what is left of the capacity (at most kMaxWords words in all)
bool ListChanged();
int Capacity();
Word Entry(int position);  // 1-based, 1 to Capacity()
void DeleteEntry(int position);  // overwrites the entry with kDeletedWord
int PrefixIndex(char first, char second);

// Fills the store as a load of these words would (tests, benchmarks).
void SetList(const std::vector<Word>& sorted);
// Fixes the seed of the next picks (tests); std::nullopt goes back to the time of day.
void SetSeed(std::optional<std::uint64_t> seed);
// Appends a word beyond the room a game has (the word list tool), never past
// kMaxWords entries; false when the list is full.
bool ImportWord(const Word& w);

// The file format.
struct FileImage {
  bool ok = false;
  std::string error;          // why a read failed
  int count = 0;              // the count field as stored
  std::vector<Word> words;    // the first `count` words
  std::vector<int> groupSizes;  // the count byte of every group read
  std::size_t used = 0;       // bytes up to the end of the last group read
  std::size_t size = 0;       // bytes in the file
};
FileImage ReadImage(std::span<const unsigned char> bytes);
std::vector<unsigned char> EncodeList(std::span<const Word> sorted);
// Writes bytes as the new contents of path, keeping whatever the old file held
// beyond them, through a temporary file renamed over it. "" or what failed.
std::string WriteFileSafely(const std::string& path, std::span<const unsigned char> bytes);
// Reads a whole file; std::nullopt with errno set when it cannot.
std::optional<std::vector<unsigned char>> ReadWholeFile(const std::string& path);

}  // namespace words
