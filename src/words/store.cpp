// SPDX-License-Identifier: MIT
#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <random>

#include "rules/rules.h"
#include "words/store_internal.h"
#include "words/words.h"

namespace words {
namespace {

// How often each word (by WordKey) stands in the appended tail: an open
// hash table, so that a lookup or an addition costs the same however long the
// tail has grown. A word deleted from the tail keeps its slot with a count of
// 0, so no slot is ever emptied between two clears.
class TailCounts {
 public:
  void Clear() {
    slots_.clear();
    used_ = 0;
  }
  void Add(std::uint64_t key) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    std::uint64_t& slot = slots_[IndexOf(key)];
    if (slot == 0) {
      slot = key + 1;
      ++used_;
    }
    slot += kOne;
  }
  void Remove(std::uint64_t key) {
    if (slots_.empty()) return;
    std::uint64_t& slot = slots_[IndexOf(key)];
    if (slot >= kOne) slot -= kOne;
  }
  bool Holds(std::uint64_t key) const { return !slots_.empty() && slots_[IndexOf(key)] >= kOne; }

 private:
  // A slot holds the key + 1 in its low 40 bits (0 for a free slot) and the
  // count above them.
  static constexpr int kKeyBits = 40;
  static constexpr std::uint64_t kKeyMask = (std::uint64_t{1} << kKeyBits) - 1;
  static constexpr std::uint64_t kOne = std::uint64_t{1} << kKeyBits;
  static constexpr std::size_t kFirstSize = 64;
  // The slot of `key`, or the free one where it would go.
  std::size_t IndexOf(std::uint64_t key) const {
    // Fibonacci hashing: the top bits of the key times 2^64 / golden ratio.
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
    while (slots_[i] != 0 && (slots_[i] & kKeyMask) != key + 1) i = (i + 1) & mask;
    return i;
  }
  void Grow() {
    std::vector<std::uint64_t> old = std::move(slots_);
    slots_.assign(old.empty() ? kFirstSize : old.size() * 2, 0);
    bits_ = __builtin_ctzll(slots_.size());
    for (const std::uint64_t slot : old)
      if (slot != 0) slots_[IndexOf((slot & kKeyMask) - 1)] = slot;
  }
  std::vector<std::uint64_t> slots_;  // a power of two in size, at most half used
  std::size_t used_ = 0;
  int bits_ = 0;  // log2 of the size
};

// The store's state: the WORDS module's variables and what this run changed.
struct Store {
  std::vector<Word> WordList;    // position p is WordList[p - 1]; its size is the capacity
  int WordCount = 0;             // the sorted part, positions 1 to WordCount
  int AddedCount = 0;            // the tail, appended since the last load or save
  TailCounts tailWords;          // the words of the tail, for IsKnownWord
  bool ListChanged = false;      // something was added or deleted since then
  int PrefixIndex[26][26] = {};  // first position of each two-letter prefix, 0 for none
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
Store List;

Word& At(int position) { return List.WordList[position - 1]; }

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
  List.added.clear();
  List.deleted.clear();
  List.imported.clear();
}

// Moves the words ImportWord added into `added`, sorted first so that the
// tree takes them at its end.
void MergeImported() {
  if (List.imported.empty()) return;
  std::sort(List.imported.begin(), List.imported.end(), WordLess);
  List.added.insert(List.imported.begin(), List.imported.end());
  List.imported.clear();
}

// A word added again takes back one of its deletions.
void Undelete(const Word& w) {
  const auto it = List.deleted.find(w);
  if (it != List.deleted.end() && --it->second == 0) List.deleted.erase(it);
}

void SetSorted(int n, bool changed) {
  List.WordCount = n;
  List.AddedCount = 0;
  List.tailWords.Clear();
  List.ListChanged = changed;
}

}  // namespace

namespace internal {

void AdoptLoadedList(std::vector<Word> sorted) {
  const int n = static_cast<int>(sorted.size());
  List.WordList = std::move(sorted);
  List.WordList.resize(static_cast<std::size_t>(n) + kSpareRoom, Word{});
  SetSorted(n, false);
  ForgetChanges();
  BuildPrefixIndex();
}

std::vector<Word> ReleaseStorage() {
  std::vector<Word> storage = std::move(List.WordList);
  Clear();
  return storage;
}

void Clear() {
  List.WordList.clear();
  SetSorted(0, false);
  ForgetChanges();
  BuildPrefixIndex();
}

// Equal entries are equal bytes, so any correct sort gives the list an
// insertion sort would, and takes a few milliseconds even with 200 words
// spread over 32,767.
std::span<const Word> SortAndDropDeleted(const std::function<void()>& dot) {
  int total = List.WordCount + List.AddedCount;
  // A radix sort, one pass a byte from the last: each pass keeps the order
  // of the words it finds equal, so after the first byte's pass the words
  // are in order; linear in the words, where comparing them is not.
  constexpr int kBytes = static_cast<int>(std::tuple_size_v<Word>);
  std::vector<Word> other(static_cast<std::size_t>(total));
  Word* from = List.WordList.data();
  Word* to = other.data();
  for (int b = kBytes - 1; b >= 0; --b) {
    std::array<int, 257> start{};
    for (int i = 0; i < total; ++i) ++start[from[i][b] + 1];
    for (int v = 0; v < 256; ++v) start[v + 1] += start[v];
    for (int i = 0; i < total; ++i) to[start[from[i][b]]++] = from[i];
    std::swap(from, to);
  }
  // An odd number of passes leaves the result in `other`.
  if (from != List.WordList.data()) std::copy(from, from + total, List.WordList.data());
  for (int i = 100; i <= total; i += 100) dot();
  const Word last = MakeWord("ZZZZZ");
  while (total >= 1 && WordLess(last, At(total))) --total;
  SetSorted(total, true);
  BuildPrefixIndex();
  return {List.WordList.data(), static_cast<std::size_t>(total)};
}

const std::set<Word, WordOrder>& AddedWords() {
  MergeImported();
  return List.added;
}
const std::map<Word, int, WordOrder>& DeletedWords() { return List.deleted; }

void AdoptMergedList(std::vector<Word> merged) {
  const int n = static_cast<int>(merged.size());
  // The room this run had left after its own words, as a plain save leaves
  // it; the words the others added take none of it.
  const std::size_t room = List.WordList.size() - static_cast<std::size_t>(List.WordCount);
  const std::size_t capacity = merged.size() + room;
  List.WordList = std::move(merged);
  List.WordList.resize(capacity, Word{});
  SetSorted(n, List.ListChanged);
  BuildPrefixIndex();
}

void MarkSaved() {
  List.ListChanged = false;
  ForgetChanges();
}

}  // namespace internal

Word MakeWord(std::string_view text) {
  Word w{' ', ' ', ' ', ' ', ' '};
  for (std::size_t i = 0; i < w.size() && i < text.size(); ++i) w[i] = static_cast<unsigned char>(text[i]);
  return w;
}

std::string ToString(const Word& w) { return std::string(w.begin(), w.end()); }

int WordCount() { return List.WordCount; }
int AddedCount() { return List.AddedCount; }
// What is left of the capacity, never past the most words the file can count.
int AddRoom() { return std::min(Capacity(), kMaxWords) - List.WordCount; }
bool ListChanged() { return List.ListChanged; }
bool ListIsFull() { return List.AddedCount >= AddRoom(); }

int Capacity() { return static_cast<int>(List.WordList.size()); }
Word Entry(int position) { return At(position); }

void DeleteEntry(int position) {
  Word& entry = At(position);
  if (WordEqual(entry, kDeletedWord)) return;
  // Remembered, so that a save that meets a list changed by another program
  // still drops the word.
  MergeImported();
  List.added.erase(entry);
  ++List.deleted[entry];
  if (position > List.WordCount) List.tailWords.Remove(WordKey(entry));
  entry = kDeletedWord;
  List.ListChanged = true;
}

int PrefixIndex(char first, char second) {
  const auto a = static_cast<unsigned char>(first), b = static_cast<unsigned char>(second);
  if (!rules::IsUpperLetter(a) || !rules::IsUpperLetter(b)) return 0;
  return List.PrefixIndex[a - 'A'][b - 'A'];
}

void BuildPrefixIndex() {
  for (auto& row : List.PrefixIndex)
    for (int& e : row) e = 0;
  // The count and the entries in locals: the stores into the index could
  // otherwise alias the count, which would be read again after each of them.
  const int count = List.WordCount;
  const Word* entries = List.WordList.data();
  unsigned char prevFirst = ' ', prevSecond = ' ';
  for (int l = 1; l <= count; ++l) {
    const Word& w = entries[l - 1];
    if (w[0] != prevFirst || w[1] != prevSecond) {
      prevFirst = w[0];
      prevSecond = w[1];
      if (rules::IsUpperLetter(w[0]) && rules::IsUpperLetter(w[1])) List.PrefixIndex[w[0] - 'A'][w[1] - 'A'] = l;
    }
  }
}

bool IsWordText(std::string_view text) {
  return text.size() == kWordLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return rules::IsUpperLetter(c); });
}

bool IsKnownWord(std::string_view text) {
  // The day's word is one, even when the player deleted it; so is every word
  // of the bundled list it came from, so that no "Unknown word" tells it apart.
  if (List.secretIsKnown && text == List.SecretWord) return true;
  if (!List.dayWords.empty() && std::binary_search(List.dayWords.begin(), List.dayWords.end(), text)) return true;
  const Word word = MakeWord(text);
  if (!rules::IsUpperLetter(word[0]) || !rules::IsUpperLetter(word[1])) return false;
  int k = List.PrefixIndex[word[0] - 'A'][word[1] - 'A'];
  if (k != 0) {
    // Deleted entries are stepped over, so a word after one is still found
    // (and so never added a second time).
    const std::uint64_t key = WordKey(word), deleted = WordKey(kDeletedWord);
    while (k <= List.WordCount && (WordKey(At(k)) < key || WordKey(At(k)) == deleted)) ++k;
    if (k <= List.WordCount && WordEqual(At(k), word)) return true;
  }
  // The tail is unsorted: its words are counted beside it, so a lookup
  // costs the same however long it has grown.
  return List.tailWords.Holds(WordKey(word));
}

void AppendWord(std::string_view text) {
  if (ListIsFull()) return;
  ++List.AddedCount;
  const Word w = MakeWord(text);
  At(List.WordCount + List.AddedCount) = w;
  List.tailWords.Add(WordKey(w));
  Undelete(w);
  List.added.insert(w);
  List.ListChanged = true;
}

bool ImportWord(const Word& w) {
  const int next = List.WordCount + List.AddedCount + 1;
  if (next > kMaxWords) return false;
  if (next > Capacity()) List.WordList.resize(next, Word{});
  At(next) = w;
  List.tailWords.Add(WordKey(w));
  if (!List.deleted.empty()) Undelete(w);
  List.imported.push_back(w);
  ++List.AddedCount;
  List.ListChanged = true;
  return true;
}

void PickSecretWord() {
  std::mt19937_64 generator(List.fixedSeed ? *List.fixedSeed + List.picks++ : TimeOfDaySeed());
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const double r = uniform(generator);
  const int c = static_cast<int>(std::floor(r * (List.WordCount + List.AddedCount))) + 1;
  List.secretIsKnown = false;
  // An empty list yields position 1, a free entry (there is always one once
  // a list is loaded).
  List.SecretWord = c <= Capacity() ? ToString(At(c)) : std::string(kWordLength, '\0');
}

void SetSecretWord(std::string_view word) {
  List.SecretWord = std::string(word);
  List.secretIsKnown = IsWordText(word);
}

void SetDayWords(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  List.dayWords = std::move(words);
}

std::string GetSecretWord() { return List.SecretWord; }

void SetSeed(std::optional<std::uint64_t> seed) {
  List.fixedSeed = seed;
  List.picks = 0;
}

void SetList(const std::vector<Word>& sorted) {
  internal::AdoptLoadedList(sorted);
  internal::ForgetFile();
  List.SecretWord.clear();
  List.secretIsKnown = false;
  List.dayWords.clear();
}

}  // namespace words
