// SPDX-License-Identifier: MIT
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

#include "rules/rules.h"
#include "safefile/errors.h"

namespace words {

// The letters of a word: every word of the list, every guess and the secret word.
inline constexpr int kWordLength = rules::kWordLength;

using Word = std::array<unsigned char, kWordLength>;

// Whether `text` has the form of a word: kWordLength capitals A-Z.
bool IsWordText(std::string_view text);
// The blanks around a word on a line: spaces, tabs and line ends.
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// `line` without the blanks around it.
constexpr std::string_view TrimBlanks(std::string_view line) {
  std::size_t first = 0, last = line.size();
  while (first < last && IsBlank(line[first])) ++first;
  while (last > first && IsBlank(line[last - 1])) --last;
  return line.substr(first, last - first);
}
// A word as it is typed or as a line of text gives it: without the blanks
// (spaces, tabs, line ends) around it, the letters a to z upper-cased.
// Whether it is a word is then IsWordText's to say.
std::string TidyWord(std::string_view line);
// TidyWord of a text already without its blanks (TrimBlanks), straight into
// `w`: whether it is a word. No string is made on the way.
constexpr bool TidyInto(std::string_view text, Word& w) {
  if (text.size() != w.size()) return false;
  bool letters = true;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const char c = rules::UpperCase(text[i]);
    letters = letters && rules::IsUpperLetter(c);
    w[i] = static_cast<unsigned char>(c);
  }
  return letters;
}

inline constexpr int kSpareRoom = 200;   // entries added to the capacity at load
inline constexpr int kMaxWords = 32767;  // the most the file's signed 16-bit count can give
inline constexpr Word kDeletedWord = {255, 255, 255, 255, 255};

// Words compare byte by byte as unsigned values: as the number whose digits
// (base 256) are the five bytes, most significant first. Built with shifts, so
// it is the same on every byte order; the first four bytes as one 32-bit value
// let compilers emit one load and a byte swap for them, as for a memcpy.
constexpr std::uint64_t WordKey(const Word& w) {
  const std::uint32_t head =
      (std::uint32_t{w[0]} << 24) | (std::uint32_t{w[1]} << 16) | (std::uint32_t{w[2]} << 8) | std::uint32_t{w[3]};
  return (std::uint64_t{head} << 8) | std::uint64_t{w[4]};
}
// The word of a WordKey.
constexpr Word WordOfKey(std::uint64_t key) {
  return {static_cast<unsigned char>(key >> 32), static_cast<unsigned char>(key >> 24),
          static_cast<unsigned char>(key >> 16), static_cast<unsigned char>(key >> 8), static_cast<unsigned char>(key)};
}
constexpr bool WordLess(const Word& a, const Word& b) { return WordKey(a) < WordKey(b); }
constexpr bool WordEqual(const Word& a, const Word& b) { return WordKey(a) == WordKey(b); }
// The same order for sets and maps of words.
struct WordOrder {
  bool operator()(const Word& a, const Word& b) const { return WordLess(a, b); }
};

// Five characters of text as a word: a shorter text is filled with blanks, a longer one cut.
Word MakeWord(std::string_view text);
std::string ToString(const Word& w);

// Thrown by LoadWordList after it has shown the read-failure message; the
// program then ends. `reason` says in a few words what was wrong, as the save
// messages do ("not a regular file", "the word count is negative").
struct ReadFailure {
  std::string reason;
};
// The two lines of that message; the program prints them again once the
// terminal is given back.
inline constexpr std::string_view kReadFailureLines[2] = {"Error trying to read ZWORDS.ZOR file", "Program stopping."};

// The file the store is loaded from and saved to ("ZWORDS.ZOR" in the current folder).
void SetFileName(std::string path);
const std::string& FileName();

// Reads the file into the store, with the progress row on the screen. The
// row is sent to the terminal only when the load has to wait (for another
// program's lock, or a read that takes long); of a quick load's row nothing
// goes out, as the next screen replaces it first.
void LoadWordList();
// The clock a load times its read by, in milliseconds from any fixed point
// (the tests put in one of their own); nullptr: the system's steady clock.
using LoadClock = std::int64_t (*)();
void SetLoadClock(LoadClock clock);
// Sorts the store and writes the file, when the list changed. Under an
// exclusive lock on the file it reads the list again, and when another program
// changed it meanwhile, applies this run's additions and deletions to what is
// there instead. A failed write is shown in one line, waits for a key and
// leaves the list marked changed.
void SaveWordList();
// The same without any screen output; "" when it worked or there was nothing
// to save, else what failed.
std::string SaveWordListQuietly();

void BuildPrefixIndex();
bool IsKnownWord(std::string_view word);
// Appends the word (remembered as added, like DeleteEntry's deletions) while AddRoom allows.
void AppendWord(std::string_view word);
void PickSecretWord();
// Makes `word` the secret word (the day's word, which comes from the bundled
// list): it counts as a known word while it is the secret, even when the
// list lacks it.
void SetSecretWord(std::string_view word);
// The words of the bundled list the day's word came from: in the day's game
// each counts as a known word too, so that the prompt for an unknown word
// never singles out the day's word in a list that lacks it.
void SetDayWords(std::vector<std::string> words);
std::string GetSecretWord();

// The store's state.
int WordCount();
int AddedCount();
int AddRoom();    // what is left of the capacity (at most kMaxWords words in all, deleted ones not counted)
int WordsHeld();  // the words of both parts, less the deleted ones: what a save writes
// No room for another word: AppendWord would add nothing.
bool ListIsFull();
bool ListChanged();
int Capacity();
Word Entry(int position);  // 1-based, 1 to Capacity()
// Overwrites the entry with kDeletedWord and remembers the word as deleted,
// so that it stays deleted when another program saved the list meanwhile.
void DeleteEntry(int position);
int PrefixIndex(char first, char second);

// What a load did about a rewrite in place that was cut off: nothing to do,
// the list before it put back, or the rewrite finished from the new list it
// carries (LoadWordList says so on the screen).
enum class Recovery { kNone, kOldBack, kNewFinished };
Recovery LoadRecovery();

// The faults the tests put into the writes of the file code (safefile/errors.h).
using safefile::InjectWriteFault;
using safefile::WriteFault;

// The bundled list reaching players. The list carries its merge base past
// its words (readers of the format never see it): the bundled list it was
// last brought up to date with, and the words of that list the player added.
// When the bundled list installed now differs, the list gets the words it
// added and loses the words it dropped, keeping every word the player added
// and every deletion. The base travels with the list, so every name of a
// list shared through hard links, and every user of it, sees the one base.
struct MergeBase {
  std::vector<Word> bundled;  // sorted: the bundled list the list was last brought up to date with
  // Sorted: the words of `bundled` the player added (imported, added back
  // after a deletion, or held before the bundled list had them). They stay
  // when a later bundled list drops them; only the player deletes them.
  std::vector<Word> own;
};
// The base a list file's bytes carry; nothing when they carry none (or one
// that is not whole).
std::optional<MergeBase> CarriedBase(std::span<const unsigned char> file);
// ZBUNDLED.ZOR beside a list that carries no base: the copy of the bundled
// list an earlier version kept there, read once as the base.
inline constexpr const char* kBundledCopyName = "ZBUNDLED.ZOR";
std::string BundledBeside(const std::string& list);
// The merge: `player`'s words less those `now` dropped from `last.bundled`
// (but for the player's own), plus those `now` added that `player` lacks,
// sorted; `got` and `lost` count them. `next` gets the base the merged list
// carries from now on.
std::vector<Word> MergeBundled(const std::vector<Word>& player, const MergeBase& last, const std::vector<Word>& now,
                               MergeBase& next, int& got, int& lost);
// What bringing the list up to date did.
struct BundledUpdate {
  int added = 0;  // words the list got
  int lost = 0;   // words it lost
  int error = 0;  // 0, or as for Reason(): then nothing changed
};
// Brings FileName() up to date with the bundled list at `bundled`, under the
// list's exclusive lock, and makes it carry the new base. A list without a
// base (nor ZBUNDLED.ZOR beside it) is taken as up to date and given one;
// where the list cannot be written, nothing changes.
BundledUpdate UpdateFromBundled(const std::string& bundled);
// "The word list got 40 new words and lost 14 with version 1.1."
std::string BundledNotice(const BundledUpdate& update, const std::string& version);
// LoadWordList after the start-up brought the list up to date with the
// bundled list (`update`, what UpdateFromBundled did): the load says so.
void LoadWordList(const BundledUpdate& update);

// Fills the store as a load of these words would (tests, benchmarks).
void SetList(const std::vector<Word>& sorted);
// Fixes the seed of the next picks (tests); std::nullopt goes back to the time of day.
void SetSeed(std::optional<std::uint64_t> seed);
// Appends a word beyond the room a game has (the word list tool), never past
// kMaxWords entries; false when the list is full.
bool ImportWord(const Word& w);
// What ImportNewKey did with a word.
enum class Imported { kAdded, kKnown, kFull };
// ImportWord of the word of `key` (WordKey) when IsKnownWord does not know
// it (kKnown for one it knows), with one lookup of the tail for both: the
// word list tool's import. The key, made where the word is read, keeps the
// word in registers on the way.
Imported ImportNewKey(std::uint64_t key);
// Whether ImportBatch can take up to `most` words now: the tail is empty,
// nothing is deleted, the sorted part is in order and has room for them all,
// so that no word of them can be refused.
bool CanImportBatch(std::size_t most);
// The letter code of a word of five letters A-Z: its place among all of them,
// 0 to 26^5 - 1, in the order of WordLess.
constexpr std::uint32_t LetterCode(const Word& w) {
  std::uint32_t code = 0;
  for (const unsigned char c : w) code = code * 26 + (c - 'A');
  return code;
}
// ImportNewKey of each word of `codes` (LetterCode) in turn, after
// CanImportBatch(codes.size()) said yes: how many were added (the rest were
// known). Sorting them once and comparing neighbours takes the place of a
// lookup for each. `codes` is left in another order.
int ImportBatch(std::vector<std::uint32_t>& codes);
// Makes room at once for `count` more words ImportWord adds, so that nothing
// grows while they come (an import, from the size of its input).
void ReserveImports(int count);

// Why a file operation failed: 0 for nothing, an errno value, or one of the
// codes of the safe-file layer (safefile/errors.h), which are never errno values.
using safefile::kCutOffSave;      // a rewrite in place was cut off and what it carried is gone
using safefile::kListFull;        // merging another program's changes would pass kMaxWords
using safefile::kNotRegularFile;  // a FIFO, device, socket or folder stands where the list should be
inline constexpr int kListLocked = safefile::kLocked;    // another program held the list's lock for seconds
inline constexpr int kForeignLink = safefile::kForeign;  // a link another user planted in a shared sticky folder
using safefile::kMaxReasonLength;
// The reason for an error as the word list's messages give it (safefile::Reason).
std::string Reason(int error);

// The file format.
struct FileImage {
  bool ok = false;
  std::string error;            // why a read failed
  int count = 0;                // the count field as stored
  std::vector<Word> words;      // the first `count` words
  std::vector<int> groupSizes;  // the count byte of every group read
  std::size_t used = 0;         // bytes up to the end of the last group read
  std::size_t size = 0;         // bytes in the file
};
// The most bytes a list of `count` words can take: the count field, and for
// every word its three letters, a group header of its own and room for one
// empty group. A list is read no further than this, so a load reads at most
// MaxListBytes(kMaxWords), under 300 KB, however large the file; the largest
// list written takes under 200 KB.
constexpr std::size_t MaxListBytes(int count) { return 2 + 9 * static_cast<std::size_t>(count < 0 ? 0 : count); }
// Decodes a list by the reader rules, reading no further than MaxListBytes.
FileImage ReadImage(std::span<const unsigned char> bytes);
std::vector<unsigned char> EncodeList(std::span<const Word> sorted);

// A whole file's bytes, or the error that stopped the read.
struct FileBytes {
  std::vector<unsigned char> bytes;
  int error = 0;  // 0, or as for Reason()
  explicit operator bool() const { return error == 0; }
  const std::vector<unsigned char>& operator*() const { return bytes; }
  const std::vector<unsigned char>* operator->() const { return &bytes; }
  std::vector<unsigned char> value_or(const std::vector<unsigned char>& other) const { return error ? other : bytes; }
};
// Reads a whole regular file (tests); anything else is kNotRegularFile.
FileBytes ReadWholeFile(const std::string& path);

// A word list file as the game reads it: under a shared lock, only a regular
// file, no further than its count field can need.
struct ListFile {
  int error = 0;    // the file could not be read: as for Reason()
  FileImage image;  // else its contents; image.ok says whether they follow the reader rules
  // A rewrite in place was cut off and not put right: `image` is the list as
  // that rewrite left it to be read (the one before it, or the one it wrote),
  // or, marked with no journal to read it from, not read.
  bool cutOff = false;
};
// Reads the list without changing it, as one who may not write it does.
ListFile ReadListFile(const std::string& path);
// The merge base the list file at `path` carries past its words (`image`,
// as read from it), and the bytes it takes there; nothing when it carries
// none, or cannot be read. A block that begins as a base but is not whole
// (its checksum or length wrong) comes back `damaged`, with no words.
struct CarriedBlock {
  MergeBase base;
  std::size_t bytes = 0;
  bool damaged = false;
};
std::optional<CarriedBlock> ReadCarriedBase(const std::string& path, const FileImage& image);
// Puts right a rewrite in place of the list at `path` that was cut off, under
// the list's exclusive lock; `done` tells what it did. 0 or the error (EACCES,
// EROFS, EPERM: the list may not be written here).
int PutListRight(const std::string& path, Recovery& done);
// Loads FileName() into the store as LoadWordList does, without any screen
// output and taking a missing file as an empty list without creating it (the
// word list tool). "" when it worked, else what failed.
std::string LoadWordListQuietly();

}  // namespace words
