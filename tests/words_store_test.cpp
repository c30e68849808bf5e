// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>

#include "console/console.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

// Exercises the in-memory word list through lookup, prefix index, appends, deletions and the pick
// of the secret word. The list, its tail of appended words and the random seed live inside the
// words module and outlast a test, so SetUp installs the same seven sorted words before each one
// and TearDown drops a seed a test has set. Entries are numbered from 1: the sorted part comes
// first and the appended tail follows it. The tests at the end of the fixture's group check
// picking, and a separate one checks the key by which words are ordered.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Reset();
    words::SetList(WordsOf({"ABACK", "ABASE", "ABATE", "ACORN", "BLAME", "BLAND", "CRANE"}));
  }
  void TearDown() override { words::SetSeed(std::nullopt); }
};

TEST_F(StoreTest, FindsEveryWordOfTheSortedPartAndNoOther) {
  for (const char* w : {"ABACK", "ABASE", "ABATE", "ACORN", "BLAME", "BLAND", "CRANE"})
    EXPECT_TRUE(words::IsKnownWord(w)) << w;
  // Near misses around the listed words: ABACA sorts just before ABACK, ABATF just after ABATE,
  // ACORM just before ACORN. AAAAA and ZZZZZ lie outside both ends, and abaci is in lower case.
  for (const char* w : {"ABACA", "ABATF", "ACORM", "BLANK", "CRANF", "AAAAA", "ZZZZZ", "abaci"})
    EXPECT_FALSE(words::IsKnownWord(w)) << w;
}

TEST_F(StoreTest, PrefixIndexPointsAtTheFirstWordOfEachPrefix) {
  // Positions count from 1 in sorted order: ABACK, ABASE and ABATE take 1 to 3, so AC starts at 4.
  // The result 0 means that no sorted word has the prefix.
  EXPECT_EQ(words::PrefixIndex('A', 'B'), 1);
  EXPECT_EQ(words::PrefixIndex('A', 'C'), 4);
  EXPECT_EQ(words::PrefixIndex('B', 'L'), 5);
  EXPECT_EQ(words::PrefixIndex('C', 'R'), 7);
  EXPECT_EQ(words::PrefixIndex('Z', 'Z'), 0);
}

TEST_F(StoreTest, AppendedWordIsFoundAtOnceThroughTheTail) {
  EXPECT_FALSE(words::IsKnownWord("QUERY"));
  words::AppendWord("QUERY");  // a prefix the sorted part lacks
  words::AppendWord("ABBEY");  // a prefix the sorted part has
  words::AppendWord("ZONAL");  // greater than every sorted word
  EXPECT_TRUE(words::IsKnownWord("QUERY"));
  EXPECT_TRUE(words::IsKnownWord("ABBEY"));
  EXPECT_TRUE(words::IsKnownWord("ZONAL"));
  EXPECT_EQ(words::AddedCount(), 3);
  EXPECT_TRUE(words::ListChanged());
  EXPECT_EQ(words::PrefixIndex('Q', 'U'), 0);  // appends leave the index alone
}

TEST_F(StoreTest, ADeletedTailEntryIsNoLongerFoundAndASortLeavesTheTailEmpty) {
  words::AppendWord("QUERY");
  words::AppendWord("ZONAL");
  words::AppendWord("QUERY");  // twice: deleting one entry leaves the other
  // WordCount leaves the tail out, so it is still 7 after three appends and the tail entries are
  // 8, 9 and 10.
  const int first = words::WordCount() + 1;
  words::DeleteEntry(first);
  EXPECT_TRUE(words::IsKnownWord("QUERY"));
  words::DeleteEntry(first + 2);
  EXPECT_FALSE(words::IsKnownWord("QUERY"));
  EXPECT_TRUE(words::IsKnownWord("ZONAL"));
  words::DeleteEntry(first + 1);
  words::DeleteEntry(first + 1);  // deleting a deleted entry changes nothing
  EXPECT_FALSE(words::IsKnownWord("ZONAL"));
  words::AppendWord("ZONAL");
  EXPECT_TRUE(words::IsKnownWord("ZONAL"));
  // A new list forgets the old tail.
  words::SetList(WordsOf({"ABACK", "CRANE"}));
  EXPECT_FALSE(words::IsKnownWord("ZONAL"));
  EXPECT_TRUE(words::IsKnownWord("CRANE"));
}

TEST_F(StoreTest, DigitsOrPunctuationInTheFirstTwoPlacesAreNeverFound) {
  words::AppendWord("1ABCD");
  words::AppendWord("A-BCD");
  for (const char* w : {"1ABCD", "A-BCD", "-----", "     "}) EXPECT_FALSE(words::IsKnownWord(w)) << w;
}

TEST_F(StoreTest, FullListTakesNoMoreWords) {
  for (const std::string& w : Sequence("QQ", words::kSpareRoom)) words::AppendWord(w);
  // AddRoom is the whole room for appended words, not what remains of it, so a full tail has both
  // counts equal.
  EXPECT_EQ(words::AddedCount(), words::AddRoom());
  words::AppendWord("XYLEM");
  EXPECT_EQ(words::AddedCount(), words::kSpareRoom);
  EXPECT_FALSE(words::IsKnownWord("XYLEM"));
}

TEST_F(StoreTest, FullListKeepsListChangedAsItWas) {
  words::SetList(WordsOf(ManyWords(words::kMaxWords - 1)));
  // Near the size limit the room is what is left up to kMaxWords, here one word, rather than
  // kSpareRoom.
  EXPECT_EQ(words::AddRoom(), 1);
  words::AppendWord("ZZZZZ");
  EXPECT_TRUE(words::ListChanged());
  words::SetList(WordsOf(ManyWords(words::kMaxWords)));
  EXPECT_EQ(words::AddRoom(), 0);
  // SetList has cleared the changed flag, and an append that finds no room must not set it, or an
  // unchanged list would count as one to save.
  words::AppendWord("ZZZZZ");
  EXPECT_FALSE(words::ListChanged());
  EXPECT_EQ(words::AddedCount(), 0);
}

TEST_F(StoreTest, WordsAfterADeletedEntryAreStillFound) {
  words::DeleteEntry(1);  // ABACK, the first word of its prefix
  EXPECT_FALSE(words::IsKnownWord("ABACK"));
  EXPECT_TRUE(words::IsKnownWord("ABASE"));
  EXPECT_TRUE(words::IsKnownWord("ABATE"));
  // Deleting entry 1 moved nothing, so ABASE is still entry 2. The search for ABATE now has to
  // pass two deleted entries in a row.
  words::DeleteEntry(2);  // ABASE, between the prefix start and ABATE
  EXPECT_TRUE(words::IsKnownWord("ABATE"));
  EXPECT_TRUE(words::IsKnownWord("ACORN"));
  EXPECT_TRUE(words::ListChanged());
}

TEST_F(StoreTest, OneWordListAlwaysYieldsThatWord) {
  words::SetList(WordsOf({"SOLAR"}));
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    words::SetSeed(seed);
    words::PickSecretWord();
    EXPECT_EQ(words::GetSecretWord(), "SOLAR");
  }
  words::SetSeed(std::nullopt);
  words::PickSecretWord();
  EXPECT_EQ(words::GetSecretWord(), "SOLAR");
}

TEST_F(StoreTest, PicksCoverTheSortedPartAndTheTail) {
  words::SetList(WordsOf({"ABACK", "BLAME", "CRANE"}));
  words::AppendWord("QUERY");
  words::AppendWord("ABBEY");
  std::set<std::string> seen;
  words::SetSeed(7);
  // With the seed fixed, the 300 picks are the same in each run, so the test cannot fail by
  // chance.
  for (int i = 0; i < 300; ++i) {
    words::PickSecretWord();
    seen.insert(words::GetSecretWord());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"ABACK", "BLAME", "CRANE", "QUERY", "ABBEY"}));
}

TEST_F(StoreTest, EmptyListYieldsTheFreeFirstEntry) {
  EXPECT_EQ(words::GetSecretWord(), "");  // nothing picked yet
  words::SetList({});
  words::PickSecretWord();
  // Built by length, since a string made from a literal would end at its first NUL byte.
  EXPECT_EQ(words::GetSecretWord(), std::string(5, '\0'));
}

TEST(WordKeyTest, OrdersWordsByTheirBytesAsUnsignedValues) {
  // The first byte weighs most, so comparing two keys as numbers gives the same order as comparing
  // the words byte by byte.
  EXPECT_EQ(words::WordKey({1, 2, 3, 4, 5}), 0x0102030405u);
  // The deleted mark is five 0xFF bytes, the largest key there is, so it sorts behind all real
  // words.
  EXPECT_EQ(words::WordKey(words::kDeletedWord), 0xFFFFFFFFFFu);
  EXPECT_TRUE(words::WordLess(words::MakeWord("ZZZZZ"), words::kDeletedWord));
  EXPECT_TRUE(words::WordLess(words::MakeWord("ABACK"), words::MakeWord("ABACL")));
  EXPECT_TRUE(words::WordLess(words::MakeWord("ABACZ"), words::MakeWord("ABADA")));
  // Compared as signed characters, 0x80 would be -128 and come before 0x7F.
  EXPECT_TRUE(words::WordLess(words::Word{'A', 0x7F, 0, 0, 0}, words::Word{'A', 0x80, 0, 0, 0}));
  static_assert(words::WordKey({0, 0, 0, 0, 1}) == 1);
}
