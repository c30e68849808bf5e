#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <unordered_map>

#include "console/keywait.h"
#include "words/store_internal.h"
#include "words/words.h"

namespace words {
namespace {

// The store's state: the WORDS module's variables and what this run changed.
struct Store {
  std::vector<Word> WordList;  // position p is WordList[p - 1]; its size is the capacity
  int WordCount = 0;           // the sorted part, positions 1 to WordCount
  int AddedCount = 0;          // the tail, appended since the last load or save
  std::unordered_map<std::uint64_t, int> tailWords;  // how often each word (by WordKey) stands in the tail
  bool ListChanged = false;    // something was added or deleted since then
  int PrefixIndex[26][26] = {};  // first position of each two-letter prefix, 0 for none
  std::string SecretWord;
  std::set<Word, WordOrder> added;    // words this run added since its last save
  std::set<Word, WordOrder> deleted;  // words this run deleted since its last save
  std::optional<std::uint64_t> fixedSeed;  // tests fix the picks
  std::uint64_t picks = 0;
};
Store S;

Word& At(int position) { return S.WordList[position - 1]; }

bool IsLetter(unsigned char c) { return console::IsUpperLetter(static_cast<char>(c)); }

// Microseconds since midnight: the time of day, fine enough that two games
// started in the same second still get different words.
std::uint64_t TimeOfDaySeed() {
  timeval tv{};
  (void)gettimeofday(&tv, nullptr);  // cannot fail with a valid pointer and no time zone
  std::tm local{};
  const std::time_t secs = tv.tv_sec;
  (void)localtime_r(&secs, &local);  // fails only past the year 2^31: the seed is then the microseconds
  const std::uint64_t seconds = static_cast<std::uint64_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  return seconds * 1000000u + static_cast<std::uint64_t>(tv.tv_usec);
}

void SetSorted(int n, bool changed) {
  S.WordCount = n;
  S.AddedCount = 0;
  S.tailWords.clear();
  S.ListChanged = changed;
}

}  // namespace

namespace internal {

void AdoptLoadedList(std::vector<Word> sorted) {
  const int n = static_cast<int>(sorted.size());
  S.WordList = std::move(sorted);
  S.WordList.resize(static_cast<std::size_t>(n) + kSpareRoom, Word{});
  SetSorted(n, false);
  S.added.clear();
  S.deleted.clear();
  BuildPrefixIndex();
}

std::vector<Word> ReleaseStorage() {
  std::vector<Word> storage = std::move(S.WordList);
  Clear();
  return storage;
}

void Clear() {
  S.WordList.clear();
  SetSorted(0, false);
  S.added.clear();
  S.deleted.clear();
  BuildPrefixIndex();
}

// Equal entries are equal bytes, so any correct sort gives the list an
// insertion sort would; a stable merge sort takes a few milliseconds even with
// 200 words spread over 32,767.
std::span<const Word> SortAndDropDeleted(const std::function<void()>& dot) {
  int total = S.WordCount + S.AddedCount;
  std::stable_sort(S.WordList.begin(), S.WordList.begin() + total, WordLess);
  for (int i = 100; i <= total; i += 100) dot();
  const Word last = MakeWord("ZZZZZ");
  while (total >= 1 && WordLess(last, At(total))) --total;
  SetSorted(total, true);
  BuildPrefixIndex();
  return {S.WordList.data(), static_cast<std::size_t>(total)};
}

const std::set<Word, WordOrder>& AddedWords() { return S.added; }
const std::set<Word, WordOrder>& DeletedWords() { return S.deleted; }

void AdoptMergedList(std::vector<Word> merged) {
  const int n = static_cast<int>(merged.size());
  const std::size_t capacity = std::max(S.WordList.size(), merged.size());
  S.WordList = std::move(merged);
  S.WordList.resize(capacity, Word{});
  SetSorted(n, S.ListChanged);
  BuildPrefixIndex();
}

void MarkSaved() {
  S.ListChanged = false;
  S.added.clear();
  S.deleted.clear();
}

}  // namespace internal

Word MakeWord(std::string_view text) {
  Word w{' ', ' ', ' ', ' ', ' '};
  for (std::size_t i = 0; i < w.size() && i < text.size(); ++i) w[i] = static_cast<unsigned char>(text[i]);
  return w;
}

std::string ToString(const Word& w) { return std::string(w.begin(), w.end()); }

int WordCount() { return S.WordCount; }
int AddedCount() { return S.AddedCount; }
// What is left of the capacity, never past the most words the file can count.
int AddRoom() { return std::min(Capacity(), kMaxWords) - S.WordCount; }
bool ListChanged() { return S.ListChanged; }
int Capacity() { return static_cast<int>(S.WordList.size()); }
Word Entry(int position) { return At(position); }

void DeleteEntry(int position) {
  Word& entry = At(position);
  if (WordEqual(entry, kDeletedWord)) return;
  // Remembered, so that a save that meets a list changed by another program
  // still drops the word.
  S.added.erase(entry);
  S.deleted.insert(entry);
  if (position > S.WordCount) {
    const auto it = S.tailWords.find(WordKey(entry));
    if (it != S.tailWords.end() && --it->second == 0) S.tailWords.erase(it);
  }
  entry = kDeletedWord;
  S.ListChanged = true;
}

int PrefixIndex(char first, char second) {
  const auto a = static_cast<unsigned char>(first), b = static_cast<unsigned char>(second);
  if (!IsLetter(a) || !IsLetter(b)) return 0;
  return S.PrefixIndex[a - 'A'][b - 'A'];
}

void BuildPrefixIndex() {
  for (auto& row : S.PrefixIndex)
    for (int& e : row) e = 0;
  // The count and the entries in locals: the stores into the index could
  // otherwise alias the count, which would be read again after each of them.
  const int count = S.WordCount;
  const Word* entries = S.WordList.data();
  unsigned char prevFirst = ' ', prevSecond = ' ';
  for (int l = 1; l <= count; ++l) {
    const Word& w = entries[l - 1];
    if (w[0] != prevFirst || w[1] != prevSecond) {
      prevFirst = w[0];
      prevSecond = w[1];
      if (IsLetter(w[0]) && IsLetter(w[1])) S.PrefixIndex[w[0] - 'A'][w[1] - 'A'] = l;
    }
  }
}

bool IsKnownWord(std::string_view text) {
  const Word word = MakeWord(text);
  if (!IsLetter(word[0]) || !IsLetter(word[1])) return false;
  int k = S.PrefixIndex[word[0] - 'A'][word[1] - 'A'];
  if (k != 0) {
    // Deleted entries are stepped over, so a word after one is still found
    // (and so never added a second time).
    const std::uint64_t key = WordKey(word), deleted = WordKey(kDeletedWord);
    while (k <= S.WordCount && (WordKey(At(k)) < key || WordKey(At(k)) == deleted)) ++k;
    if (k <= S.WordCount && WordEqual(At(k), word)) return true;
  }
  // The tail is unsorted: its words are counted beside it, so a lookup
  // costs the same however long it has grown.
  return S.tailWords.count(WordKey(word)) != 0;
}

void AppendWord(std::string_view text) {
  if (S.AddedCount >= AddRoom()) return;
  ++S.AddedCount;
  const Word w = MakeWord(text);
  At(S.WordCount + S.AddedCount) = w;
  ++S.tailWords[WordKey(w)];
  S.deleted.erase(w);
  S.added.insert(w);
  S.ListChanged = true;
}

bool ImportWord(const Word& w) {
  const int next = S.WordCount + S.AddedCount + 1;
  if (next > kMaxWords) return false;
  if (next > Capacity()) S.WordList.resize(next, Word{});
  At(next) = w;
  ++S.tailWords[WordKey(w)];
  S.deleted.erase(w);
  S.added.insert(w);
  ++S.AddedCount;
  S.ListChanged = true;
  return true;
}

void PickSecretWord() {
  std::mt19937_64 generator(S.fixedSeed ? *S.fixedSeed + S.picks++ : TimeOfDaySeed());
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const double r = uniform(generator);
  const int c = static_cast<int>(std::floor(r * (S.WordCount + S.AddedCount))) + 1;
  // An empty list yields position 1, a free entry (there is always one once
  // a list is loaded).
  S.SecretWord = c <= Capacity() ? ToString(At(c)) : std::string(5, '\0');
}

std::string GetSecretWord() { return S.SecretWord; }

void SetSeed(std::optional<std::uint64_t> seed) {
  S.fixedSeed = seed;
  S.picks = 0;
}

void SetList(const std::vector<Word>& sorted) {
  internal::AdoptLoadedList(sorted);
  internal::ForgetFile();
  S.SecretWord.clear();
}

}  // namespace words
