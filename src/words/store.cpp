// SPDX-License-Identifier: MIT
#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <random>

#include "rules/rules.h"
#include "words/importbatch.h"
#include "words/merge.h"
#include "words/store_internal.h"
#include "words/tailcounts.h"
#include "words/words.h"

namespace words {
namespace {

// The store's state: the WORDS module's variables and what this run changed.
struct Store {
  std::vector<Word> WordList;      // position p is WordList[p - 1]; its size is the capacity
  int WordCount = 0;               // the sorted part, positions 1 to WordCount
  int AddedCount = 0;              // the tail, appended since the last load or save
  int DeletedCount = 0;            // entries of both parts deleted since then, still in their places
  internal::TailCounts tailWords;  // the words of the tail, for IsKnownWord
  bool ListChanged = false;        // something was added or deleted since then
  int PrefixIndex[26][26] = {};    // first position of each two-letter prefix, 0 for none
  std::string SecretWord;
  bool secretIsKnown = false;         // the secret came from outside the list (SetSecretWord): it is a known word
  std::vector<std::string> dayWords;  // sorted: the bundled list's words, known in the day's game (SetDayWords)
  std::set<Word, WordOrder> added;    // words this run added since its last save
  // Words this run deleted since its last save, with how many of their
  // copies: a list may hold a word twice.
  std::map<Word, int, WordOrder> deleted;
  // Words ImportWord added and `added` does not hold yet: an import of many
  // words would otherwise pay a tree insertion for each, and the tree is read
  // only when a save meets another program's changes.
  std::vector<Word> imported;
  std::optional<std::uint64_t> fixedSeed;  // tests fix the picks
  std::uint64_t picks = 0;
};
Store TheStore;

Word& At(int position) { return TheStore.WordList[position - 1]; }

// Microseconds since midnight: the time of day, fine enough that two games
// started in the same second still get different words.
std::uint64_t TimeOfDaySeed() {
  timeval tv{};
  (void)gettimeofday(&tv, nullptr);  // cannot fail with a valid pointer and no time zone
  std::tm local{};
  const std::time_t secs = tv.tv_sec;
  (void)localtime_r(&secs, &local);  // fails only past the year 2^31: the seed is then the microseconds
  const std::uint64_t seconds = static_cast<std::uint64_t>(local.tm_hour) * 3600 +
                                static_cast<std::uint64_t>(local.tm_min) * 60 +
                                static_cast<std::uint64_t>(local.tm_sec);
  return seconds * 1000000u + static_cast<std::uint64_t>(tv.tv_usec);
}

void ForgetChanges() {
  TheStore.added.clear();
  TheStore.deleted.clear();
  TheStore.imported.clear();
}

// Moves the words ImportWord added into `added`, sorted first so that the
// tree takes them at its end.
void MergeImported() {
  if (TheStore.imported.empty()) return;
  std::sort(TheStore.imported.begin(), TheStore.imported.end(), WordLess);
  TheStore.added.insert(TheStore.imported.begin(), TheStore.imported.end());
  TheStore.imported.clear();
}

// A word added again takes back one of its deletions.
void Undelete(const Word& w) {
  const auto it = TheStore.deleted.find(w);
  if (it != TheStore.deleted.end() && --it->second == 0) TheStore.deleted.erase(it);
}

void SetSorted(int n, bool changed) {
  TheStore.WordCount = n;
  TheStore.AddedCount = 0;
  TheStore.DeletedCount = 0;
  TheStore.tailWords.Clear();
  TheStore.ListChanged = changed;
}

}  // namespace

namespace internal {

void AdoptLoadedList(std::vector<Word> sorted) {
  const int n = static_cast<int>(sorted.size());
  TheStore.WordList = std::move(sorted);
  TheStore.WordList.resize(static_cast<std::size_t>(n) + kSpareRoom, Word{});
  SetSorted(n, false);
  ForgetChanges();
  BuildPrefixIndex();
}

std::vector<Word> ReleaseStorage() {
  std::vector<Word> storage = std::move(TheStore.WordList);
  Clear();
  return storage;
}

void Clear() {
  TheStore.WordList.clear();
  SetSorted(0, false);
  ForgetChanges();
  BuildPrefixIndex();
}

// Equal entries are equal bytes, so any correct sort gives the list an
// insertion sort would, and takes a few milliseconds even with 200 words
// spread over 32,767.
std::span<const Word> SortAndDropDeleted(const std::function<void()>& dot) {
  const auto sorted = static_cast<std::size_t>(TheStore.WordCount),
             tail = static_cast<std::size_t>(TheStore.AddedCount);
  auto total = sorted + tail;
  Word* list = TheStore.WordList.data();
  if (tail > 0 && TheStore.imported.size() == tail && std::is_sorted(list, list + sorted, WordLess)) {
    // An import's tail, every word of which the words imported hold too:
    // sorted where it stands, with them as the second buffer (which they
    // may serve, in any order), then merged with the sorted part.
    internal::RadixSort(TheStore.imported.data(), list + sorted, tail);
    if (sorted > 0 && WordLess(list[sorted], list[sorted - 1]))
      std::inplace_merge(list, list + sorted, list + total, WordLess);
  } else if (tail > 0 || !std::is_sorted(list, list + total, WordLess)) {
    std::vector<Word> other(total);
    internal::RadixSort(list, other.data(), total);
    std::copy(other.begin(), other.end(), list);
  }
  for (std::size_t i = 100; i <= total; i += 100) dot();
  const std::size_t kept = KeptBySave({list, total});
  // A sorted part left as it was keeps its prefix index.
  const bool same = tail == 0 && kept == total;
  SetSorted(static_cast<int>(kept), true);
  if (!same) BuildPrefixIndex();
  return {list, kept};
}

const std::set<Word, WordOrder>& AddedWords() {
  MergeImported();
  return TheStore.added;
}
const std::map<Word, int, WordOrder>& DeletedWords() { return TheStore.deleted; }

void AdoptMergedList(std::vector<Word> merged) {
  const int n = static_cast<int>(merged.size());
  // The room this run had left after its own words, as a plain save leaves
  // it; the words the others added take none of it.
  const std::size_t room = TheStore.WordList.size() - static_cast<std::size_t>(TheStore.WordCount);
  const std::size_t capacity = merged.size() + room;
  TheStore.WordList = std::move(merged);
  TheStore.WordList.resize(capacity, Word{});
  SetSorted(n, TheStore.ListChanged);
  BuildPrefixIndex();
}

std::span<const Word> SortedPart() { return {TheStore.WordList.data(), static_cast<std::size_t>(TheStore.WordCount)}; }

Word* RoomAfterSorted(std::size_t most) {
  const auto sorted = static_cast<std::size_t>(TheStore.WordCount);
  if (TheStore.WordList.size() < sorted + most) TheStore.WordList.resize(sorted + most);
  return TheStore.WordList.data() + sorted;
}

void FoldInSorted(std::size_t count, std::size_t capacity) {
  const auto sorted = static_cast<long>(TheStore.WordCount), total = sorted + static_cast<long>(count);
  const auto list = TheStore.WordList.begin();
  // The save's merge with another program's changes reads what this run added.
  TheStore.imported.insert(TheStore.imported.end(), list + sorted, list + total);
  std::inplace_merge(list, list + sorted, list + total, WordLess);
  TheStore.WordList.resize(std::max(capacity, static_cast<std::size_t>(total)));
  SetSorted(static_cast<int>(total), TheStore.ListChanged || count > 0);
  BuildPrefixIndex();
}

void MarkSaved() {
  TheStore.ListChanged = false;
  ForgetChanges();
}

}  // namespace internal

Word MakeWord(std::string_view text) {
  Word w{' ', ' ', ' ', ' ', ' '};
  for (std::size_t i = 0; i < w.size() && i < text.size(); ++i) w[i] = static_cast<unsigned char>(text[i]);
  return w;
}

std::string ToString(const Word& w) { return std::string(w.begin(), w.end()); }

int WordCount() { return TheStore.WordCount; }
int AddedCount() { return TheStore.AddedCount; }
// What is left of the capacity, never past the most words the file can count:
// a deleted word gives its room back at once, though its entry stays until the save.
int AddRoom() { return std::min(Capacity(), kMaxWords + TheStore.DeletedCount) - TheStore.WordCount; }
int WordsHeld() { return TheStore.WordCount + TheStore.AddedCount - TheStore.DeletedCount; }
bool ListChanged() { return TheStore.ListChanged; }
bool ListIsFull() { return TheStore.AddedCount >= AddRoom(); }

int Capacity() { return static_cast<int>(TheStore.WordList.size()); }
Word Entry(int position) { return At(position); }

void DeleteEntry(int position) {
  Word& entry = At(position);
  if (WordEqual(entry, kDeletedWord)) return;
  // Remembered, so that a save that meets a list changed by another program
  // still drops the word.
  MergeImported();
  TheStore.added.erase(entry);
  ++TheStore.deleted[entry];
  if (position > TheStore.WordCount) TheStore.tailWords.Remove(WordKey(entry));
  entry = kDeletedWord;
  ++TheStore.DeletedCount;
  TheStore.ListChanged = true;
}

int PrefixIndex(char first, char second) {
  const auto a = static_cast<unsigned char>(first), b = static_cast<unsigned char>(second);
  if (!rules::IsUpperLetter(a) || !rules::IsUpperLetter(b)) return 0;
  return TheStore.PrefixIndex[a - 'A'][b - 'A'];
}

void BuildPrefixIndex() {
  for (auto& row : TheStore.PrefixIndex)
    for (int& e : row) e = 0;
  // The count and the entries in locals: the stores into the index could
  // otherwise alias the count, which would be read again after each of them.
  const int count = TheStore.WordCount;
  const Word* entries = TheStore.WordList.data();
  unsigned char prevFirst = ' ', prevSecond = ' ';
  for (int l = 1; l <= count; ++l) {
    const Word& w = entries[l - 1];
    if (w[0] != prevFirst || w[1] != prevSecond) {
      prevFirst = w[0];
      prevSecond = w[1];
      if (rules::IsUpperLetter(w[0]) && rules::IsUpperLetter(w[1])) TheStore.PrefixIndex[w[0] - 'A'][w[1] - 'A'] = l;
    }
  }
}

bool IsWordText(std::string_view text) {
  return text.size() == kWordLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return rules::IsUpperLetter(c); });
}

std::string TidyWord(std::string_view line) {
  std::string word(TrimBlanks(line));
  for (char& c : word) c = rules::UpperCase(c);
  return word;
}

namespace {

// The day's word is known, even when the player deleted it; so is every word
// of the bundled list it came from, so that no "Unknown word" tells it apart.
bool KnownForTheDay(std::string_view text) {
  if (TheStore.secretIsKnown && text == TheStore.SecretWord) return true;
  return !TheStore.dayWords.empty() && std::binary_search(TheStore.dayWords.begin(), TheStore.dayWords.end(), text);
}

// Whether the sorted part holds the word of `key` (WordKey), found through
// the prefix index.
// The word begins with two letters A-Z.
bool InSortedPart(std::uint64_t key) {
  const auto first = static_cast<unsigned char>(key >> 32), second = static_cast<unsigned char>(key >> 24);
  int k = TheStore.PrefixIndex[first - 'A'][second - 'A'];
  if (k == 0) return false;
  // Deleted entries are stepped over, so a word after one is still found
  // (and so never added a second time).
  const std::uint64_t deleted = WordKey(kDeletedWord);
  while (k <= TheStore.WordCount && (WordKey(At(k)) < key || WordKey(At(k)) == deleted)) ++k;
  return k <= TheStore.WordCount && WordKey(At(k)) == key;
}

// Puts `w` at the end of the tail, which `tailWords` already counts it in.
void AppendImported(const Word& w) {
  const auto next = static_cast<std::size_t>(TheStore.WordCount) + static_cast<std::size_t>(TheStore.AddedCount);
  // The tail ends at the capacity or before it, so a new entry (0-based
  // `next`) goes right after it.
  if (next == TheStore.WordList.size())
    TheStore.WordList.push_back(w);
  else
    TheStore.WordList[next] = w;
  if (!TheStore.deleted.empty()) Undelete(w);
  TheStore.imported.push_back(w);
  ++TheStore.AddedCount;
  TheStore.ListChanged = true;
}

}  // namespace

bool IsKnownWord(std::string_view text) {
  if (KnownForTheDay(text)) return true;
  const Word word = MakeWord(text);
  // The tail is unsorted: its words are counted beside it, so a lookup
  // costs the same however long it has grown.
  // A word that does not begin with two letters is never known.
  if (!rules::IsUpperLetter(word[0]) || !rules::IsUpperLetter(word[1])) return false;
  const std::uint64_t key = WordKey(word);
  return InSortedPart(key) || TheStore.tailWords.Holds(key);
}

void AppendWord(std::string_view text) {
  if (ListIsFull()) return;
  ++TheStore.AddedCount;
  const Word w = MakeWord(text);
  At(TheStore.WordCount + TheStore.AddedCount) = w;
  TheStore.tailWords.Add(WordKey(w));
  Undelete(w);
  TheStore.added.insert(w);
  TheStore.ListChanged = true;
}

bool ImportWord(const Word& w) {
  if (TheStore.WordCount + TheStore.AddedCount >= kMaxWords) return false;
  TheStore.tailWords.Add(WordKey(w));
  AppendImported(w);
  return true;
}

Imported ImportNewKey(std::uint64_t key) {
  const Word w = WordOfKey(key);
  // The day's words are strings; a tool never has them, so no string is made.
  if ((TheStore.secretIsKnown || !TheStore.dayWords.empty()) && KnownForTheDay(ToString(w))) return Imported::kKnown;
  if (!rules::IsUpperLetter(w[0]) || !rules::IsUpperLetter(w[1]))  // never known, as IsKnownWord says
    return ImportWord(w) ? Imported::kAdded : Imported::kFull;
  if (TheStore.WordCount > 0 && InSortedPart(key)) return Imported::kKnown;
  if (TheStore.WordCount + TheStore.AddedCount >= kMaxWords)
    return TheStore.tailWords.Holds(key) ? Imported::kKnown : Imported::kFull;
  if (!TheStore.tailWords.AddFirst(key)) return Imported::kKnown;
  AppendImported(w);
  return Imported::kAdded;
}

bool CanImportBatch(std::size_t most) {
  const std::span<const Word> sorted = internal::SortedPart();
  return TheStore.AddedCount == 0 && TheStore.DeletedCount == 0 && TheStore.deleted.empty() &&
         !TheStore.secretIsKnown && TheStore.dayWords.empty() &&
         most <= static_cast<std::size_t>(kMaxWords - std::min(TheStore.WordCount, kMaxWords)) &&
         std::is_sorted(sorted.begin(), sorted.end(), WordLess);
}

void ReserveImports(int count) {
  const int used = TheStore.WordCount + TheStore.AddedCount;
  const auto more = static_cast<std::size_t>(std::clamp(count, 0, kMaxWords - std::min(used, kMaxWords)));
  const std::size_t entries = std::max(TheStore.WordList.size(), static_cast<std::size_t>(used) + more);
  TheStore.WordList.reserve(entries);
  TheStore.imported.reserve(TheStore.imported.size() + more);
  TheStore.tailWords.Reserve(more);
}

void PickSecretWord() {
  std::mt19937_64 generator(TheStore.fixedSeed ? *TheStore.fixedSeed + TheStore.picks++ : TimeOfDaySeed());
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const double r = uniform(generator);
  const int c = static_cast<int>(std::floor(r * (TheStore.WordCount + TheStore.AddedCount))) + 1;
  TheStore.secretIsKnown = false;
  // An empty list yields position 1, a free entry (there is always one once
  // a list is loaded).
  TheStore.SecretWord = c <= Capacity() ? ToString(At(c)) : std::string(kWordLength, '\0');
}

void SetSecretWord(std::string_view word) {
  TheStore.SecretWord = std::string(word);
  TheStore.secretIsKnown = IsWordText(word);
}

void SetDayWords(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  TheStore.dayWords = std::move(words);
}

std::string GetSecretWord() { return TheStore.SecretWord; }

void SetSeed(std::optional<std::uint64_t> seed) {
  TheStore.fixedSeed = seed;
  TheStore.picks = 0;
}

void SetList(const std::vector<Word>& sorted) {
  internal::AdoptLoadedList(sorted);
  internal::ForgetFile();
  TheStore.SecretWord.clear();
  TheStore.secretIsKnown = false;
  TheStore.dayWords.clear();
}

}  // namespace words
