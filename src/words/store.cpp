#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

#include "words/store_internal.h"
#include "words/words.h"

namespace words {
namespace {

std::vector<Word> WordList;  // position p is WordList[p - 1]
int WordCountValue = 0;
int AddedCountValue = 0;
bool ListChangedValue = false;
int PrefixIndexTable[26][26] = {};
std::string SecretWord;
std::optional<std::uint64_t> fixedSeed;
std::uint64_t picks = 0;

Word& At(int position) { return WordList[position - 1]; }

bool IsLetter(unsigned char c) { return c >= 'A' && c <= 'Z'; }

// Microseconds since midnight: the time of day, fine enough that two games
// started in the same second still get different words.
std::uint64_t TimeOfDaySeed() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  const std::time_t secs = tv.tv_sec;
  localtime_r(&secs, &local);
  const std::uint64_t seconds = static_cast<std::uint64_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  return seconds * 1000000u + static_cast<std::uint64_t>(tv.tv_usec);
}

}  // namespace

namespace internal {

std::vector<Word>& List() { return WordList; }

void AdoptSortedPart(int n) {
  WordList.resize(static_cast<std::size_t>(n) + kSpareRoom, Word{});
  SetSorted(n, false);
  BuildPrefixIndex();
}

void SetSorted(int n, bool changed) {
  WordCountValue = n;
  AddedCountValue = 0;
  ListChangedValue = changed;
}

}  // namespace internal

Word MakeWord(std::string_view text) {
  Word w{' ', ' ', ' ', ' ', ' '};
  for (std::size_t i = 0; i < w.size() && i < text.size(); ++i) w[i] = static_cast<unsigned char>(text[i]);
  return w;
}

std::string ToString(const Word& w) { return std::string(w.begin(), w.end()); }

int WordCount() { return WordCountValue; }
int AddedCount() { return AddedCountValue; }
// What is left of the capacity, never past the most words the file can count.
int AddRoom() { return std::min(Capacity(), kMaxWords) - WordCountValue; }
bool ListChanged() { return ListChangedValue; }
int Capacity() { return static_cast<int>(WordList.size()); }
Word Entry(int position) { return At(position); }

void DeleteEntry(int position) {
  At(position) = kDeletedWord;
  ListChangedValue = true;
}

int PrefixIndex(char first, char second) {
  const auto a = static_cast<unsigned char>(first), b = static_cast<unsigned char>(second);
  if (!IsLetter(a) || !IsLetter(b)) return 0;
  return PrefixIndexTable[a - 'A'][b - 'A'];
}

void BuildPrefixIndex() {
  for (auto& row : PrefixIndexTable)
    for (int& e : row) e = 0;
  unsigned char prevFirst = ' ', prevSecond = ' ';
  for (int l = 1; l <= WordCountValue; ++l) {
    const Word& w = At(l);
    if (w[0] != prevFirst || w[1] != prevSecond) {
      prevFirst = w[0];
      prevSecond = w[1];
      if (IsLetter(w[0]) && IsLetter(w[1])) PrefixIndexTable[w[0] - 'A'][w[1] - 'A'] = l;
    }
  }
}

bool IsKnownWord(std::string_view text) {
  const Word word = MakeWord(text);
  if (!IsLetter(word[0]) || !IsLetter(word[1])) return false;
  int k = PrefixIndexTable[word[0] - 'A'][word[1] - 'A'];
  if (k != 0) {
    // Deleted entries are stepped over, so a word after one is still found
    // (and so never added a second time).
    const std::uint64_t key = WordKey(word), deleted = WordKey(kDeletedWord);
    while (k <= WordCountValue && (WordKey(At(k)) < key || WordKey(At(k)) == deleted)) ++k;
    if (k <= WordCountValue && WordEqual(At(k), word)) return true;
  }
  for (int p = WordCountValue + 1; p <= WordCountValue + AddedCountValue; ++p)
    if (WordEqual(At(p), word)) return true;
  return false;
}

void AppendWord(std::string_view text) {
  if (AddedCountValue >= AddRoom()) return;
  ++AddedCountValue;
  At(WordCountValue + AddedCountValue) = MakeWord(text);
  ListChangedValue = true;
}

bool ImportWord(const Word& w) {
  const int next = WordCountValue + AddedCountValue + 1;
  if (next > kMaxWords) return false;
  if (next > Capacity()) WordList.resize(next, Word{});
  At(next) = w;
  ++AddedCountValue;
  ListChangedValue = true;
  return true;
}

void PickSecretWord() {
  std::mt19937_64 generator(fixedSeed ? *fixedSeed + picks++ : TimeOfDaySeed());
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const double r = uniform(generator);
  const int c = static_cast<int>(std::floor(r * (WordCountValue + AddedCountValue))) + 1;
  // An empty list yields position 1, a free entry (there is always one once
  // a list is loaded).
  SecretWord = c <= Capacity() ? ToString(At(c)) : std::string(5, '\0');
}

std::string GetSecretWord() { return SecretWord; }

void SetSeed(std::optional<std::uint64_t> seed) {
  fixedSeed = seed;
  picks = 0;
}

void SetList(const std::vector<Word>& sorted) {
  WordList = sorted;
  internal::AdoptSortedPart(static_cast<int>(sorted.size()));
  SecretWord.clear();
}

}  // namespace words
