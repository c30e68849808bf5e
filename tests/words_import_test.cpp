// SPDX-License-Identifier: MIT
// The store's side of an import: the tidy of a line, the one lookup that
// skips or takes a word, the count of the tail's words, and the sort of an
// imported tail.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "words/store_internal.h"
#include "words/tailcounts.h"
#include "words/words.h"
#include "words_fixture.h"

namespace {

std::uint64_t Key(const std::string& text) { return words::WordKey(words::MakeWord(text)); }

words::Imported Import(const std::string& text) { return words::ImportNewKey(Key(text)); }

class ImportStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Reset();
    words::SetList(WordsOf({"ABACK", "ABASE", "ABATE", "BLAME", "CRANE"}));
  }
  void TearDown() override { words::SetList({}); }
};

}  // namespace

// The tidy import makes without a string is TidyWord's, and the word it gives
// is one exactly when IsWordText says so of TidyWord's.
TEST(TidyIntoTest, AgreesWithTidyWordOnEveryKindOfLine) {
  const std::string notAscii = "\xc3\x84" + std::string("BCD");
  const std::string lines[] = {"acorn",  "  Acorn \r", "\t\v\fQUERY\f", "ab1de", "abcd",  "abcdef", "a b c", "",
                               " \t\r ", notAscii,     "[acor",         "acor{", "ZZZZZ", "`aaaa",  "@AAAA"};
  for (const std::string& line : lines) {
    const std::string tidy = words::TidyWord(line);
    EXPECT_EQ(std::string(words::TrimBlanks(line)).size(), tidy.size()) << line;
    words::Word w{};
    const bool word = words::TidyInto(words::TrimBlanks(line), w);
    EXPECT_EQ(word, words::IsWordText(tidy)) << line;
    if (word) { EXPECT_EQ(words::ToString(w), tidy) << line; }
  }
}

// One lookup gives what IsKnownWord and then ImportWord would: known words of
// either part skipped, new ones taken once, a deleted one taken back.
TEST_F(ImportStoreTest, SkipsKnownWordsAndTakesNewOnesOnce) {
  words::DeleteEntry(2);  // ABASE
  const struct {
    const char* word;
    words::Imported done;
  } cases[] = {
      {"ABACK", words::Imported::kKnown},  // the sorted part, before a deleted entry
      {"ABATE", words::Imported::kKnown},  // after it
      {"CRANE", words::Imported::kKnown}, {"ABASE", words::Imported::kAdded},  // deleted: taken back
      {"ABASE", words::Imported::kKnown}, {"QUERY", words::Imported::kAdded},
      {"QUERY", words::Imported::kKnown}, {"ZZZZZ", words::Imported::kAdded},
  };
  for (const auto& c : cases) EXPECT_EQ(Import(c.word), c.done) << c.word;
  EXPECT_EQ(words::AddedCount(), 3);
  const std::string deleted = words::ToString(words::kDeletedWord);
  EXPECT_EQ(StoredList(),
            (std::vector<std::string>{"ABACK", deleted, "ABATE", "BLAME", "CRANE", "ABASE", "QUERY", "ZZZZZ"}));
  EXPECT_TRUE(words::IsKnownWord("QUERY"));
  EXPECT_TRUE(words::IsKnownWord("ABASE"));
}

// The day's words count as known, as IsKnownWord has them; a word that does
// not begin with two letters is never known, and is taken each time.
TEST_F(ImportStoreTest, TheDaysWordsAreKnownAndOddWordsNever) {
  words::SetSecretWord("PLANT");
  words::SetDayWords({"PLANT", "SOLAR"});
  EXPECT_EQ(Import("PLANT"), words::Imported::kKnown);
  EXPECT_EQ(Import("SOLAR"), words::Imported::kKnown);
  EXPECT_EQ(Import("1ABCD"), words::Imported::kAdded);
  EXPECT_EQ(Import("1ABCD"), words::Imported::kAdded);
  EXPECT_EQ(words::AddedCount(), 2);
}

// Past kMaxWords a new word is refused and a known one still skipped.
TEST_F(ImportStoreTest, AFullListRefusesNewWordsButKnowsItsOwn) {
  words::SetList(WordsOf(ManyWords(words::kMaxWords - 1)));
  EXPECT_EQ(Import("ZEBRA"), words::Imported::kAdded);
  EXPECT_EQ(Import("ZEBRA"), words::Imported::kKnown);
  EXPECT_EQ(Import("AAAAB"), words::Imported::kKnown);
  EXPECT_EQ(Import("ZONAL"), words::Imported::kFull);
  EXPECT_EQ(words::WordsHeld(), words::kMaxWords);
}

// The save's sort of an imported tail, merged with the sorted part where it
// can be, or sorted with it; either way the list a full sort would give.
TEST_F(ImportStoreTest, TheSortOfAnImportedTailIsAFullSort) {
  const struct {
    const char* name;
    std::vector<std::string> list;
    bool deleteFirst;
  } cases[] = {
      {"empty list", {}, false},
      {"sorted list, words on both sides", {"BLAME", "CRANE", "MOUSE"}, false},
      {"unsorted list", {"MOUSE", "BLAME", "CRANE"}, false},
      {"a deletion first", {"BLAME", "CRANE", "MOUSE"}, true},
  };
  const std::vector<std::string> imported = {"ZEBRA", "ACORN", "CRAMP", "QUERY", "BLAND", "ABACK"};
  for (const auto& c : cases) {
    words::SetList(WordsOf(c.list));
    if (c.deleteFirst) words::DeleteEntry(1);
    for (const std::string& w : imported) ASSERT_EQ(Import(w), words::Imported::kAdded) << c.name << " " << w;
    std::vector<std::string> expected = c.list;
    if (c.deleteFirst) expected.erase(expected.begin());
    expected.insert(expected.end(), imported.begin(), imported.end());
    std::sort(expected.begin(), expected.end());
    const std::span<const words::Word> sorted = words::internal::SortAndDropDeleted([] {});
    EXPECT_EQ(sorted.size(), expected.size()) << c.name;
    EXPECT_EQ(StoredList(), expected) << c.name;
    // What this run added is still known after the sort.
    std::vector<std::string> added;
    for (const words::Word& w : words::internal::AddedWords()) added.push_back(words::ToString(w));
    std::vector<std::string> sortedImported = imported;
    std::sort(sortedImported.begin(), sortedImported.end());
    EXPECT_EQ(added, sortedImported) << c.name;
  }
}

// The tail's counts: five letters in the small slots, any other word and the
// copies past what a slot counts beside them, all alike to the caller.
TEST(TailCountsTest, CountsEveryKindOfWordAndItsCopies) {
  const std::vector<std::string> kinds = {"QUERY", "AAAAA", "ZZZZZ", "1ABCD", "abcde", "A-BCD"};
  for (const std::string& w : kinds) {
    words::internal::TailCounts counts;
    counts.Reserve(4);
    const std::uint64_t key = Key(w);
    EXPECT_FALSE(counts.Holds(key)) << w;
    EXPECT_TRUE(counts.AddFirst(key)) << w;
    EXPECT_FALSE(counts.AddFirst(key)) << w;
    constexpr int kCopies = 300;  // past the most a slot counts
    for (int i = 1; i < kCopies; ++i) counts.Add(key);
    for (int i = 0; i < kCopies - 1; ++i) counts.Remove(key);
    EXPECT_TRUE(counts.Holds(key)) << w;
    counts.Remove(key);
    EXPECT_FALSE(counts.Holds(key)) << w;
    counts.Remove(key);  // a word not there: nothing changes
    EXPECT_TRUE(counts.AddFirst(key)) << w;
    EXPECT_FALSE(counts.Holds(Key("QUERZ"))) << w;
  }
}

// Growing past a reservation and from nothing keeps every word, and no
// other.
TEST(TailCountsTest, GrowingKeepsEveryWord) {
  for (const std::size_t reserved : {std::size_t{0}, std::size_t{10}, std::size_t{5000}}) {
    words::internal::TailCounts counts;
    counts.Reserve(reserved);
    const std::vector<std::string> all = ManyWords(3000);
    for (std::size_t i = 0; i < all.size(); i += 2) ASSERT_TRUE(counts.AddFirst(Key(all[i])));
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(counts.Holds(Key(all[i])), i % 2 == 0) << all[i];
  }
}
