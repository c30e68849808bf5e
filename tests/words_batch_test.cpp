// SPDX-License-Identifier: MIT
// An import of a whole input at once: the list, the counts and what this run
// added are those the word-by-word import gives, and it is taken only where
// no word of it could be refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "words/store_internal.h"
#include "words/words.h"
#include "words_fixture.h"

namespace {

std::vector<std::string> Added() {
  std::vector<std::string> added;
  for (const words::Word& w : words::internal::AddedWords()) added.push_back(words::ToString(w));
  return added;
}

// What an import leaves: the count added, the list before and after the
// save's sort, what this run added, and which words are known.
struct Outcome {
  int added = 0;
  std::vector<std::string> before, after, addedWords;
  std::vector<bool> known;
  int held = 0, capacity = 0;
};

Outcome Finish(int added, const std::vector<std::string>& input, const std::vector<std::string>& probes) {
  Outcome o;
  o.added = added;
  o.before = StoredList();
  std::sort(o.before.begin(), o.before.end());  // the word-by-word import leaves its tail unsorted
  for (const std::string& p : probes) o.known.push_back(words::IsKnownWord(p));
  for (const std::string& w : input) o.known.push_back(words::IsKnownWord(w));
  o.held = words::WordsHeld();
  o.capacity = words::Capacity();
  o.addedWords = Added();
  (void)words::internal::SortAndDropDeleted([] {});
  o.after = StoredList();
  return o;
}

Outcome OneByOne(const std::vector<std::string>& list, const std::vector<std::string>& input,
                 const std::vector<std::string>& probes) {
  words::SetList(WordsOf(list));
  int added = 0;
  for (const std::string& w : input)
    if (words::ImportNewKey(words::WordKey(words::MakeWord(w))) == words::Imported::kAdded) ++added;
  return Finish(added, input, probes);
}

Outcome AtOnce(const std::vector<std::string>& list, const std::vector<std::string>& input,
               const std::vector<std::string>& probes) {
  words::SetList(WordsOf(list));
  EXPECT_TRUE(words::CanImportBatch(input.size()));
  std::vector<std::uint32_t> codes;
  codes.reserve(input.size());
  for (const std::string& w : input) codes.push_back(words::LetterCode(words::MakeWord(w)));
  return Finish(words::ImportBatch(codes), input, probes);
}

class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override { console::Reset(); }
  void TearDown() override { words::SetList({}); }
};

}  // namespace

TEST(LetterCodeTest, NumbersTheWordsInTheirOrder) {
  EXPECT_EQ(words::LetterCode(words::MakeWord("AAAAA")), 0u);
  EXPECT_EQ(words::LetterCode(words::MakeWord("AAABA")), 26u);
  EXPECT_EQ(words::LetterCode(words::MakeWord("ZZZZZ")), 26u * 26 * 26 * 26 * 26 - 1);
  const std::vector<std::string> many = ManyWords(3000);
  for (std::size_t i = 1; i < many.size(); ++i)
    EXPECT_EQ(words::LetterCode(words::MakeWord(many[i])), words::LetterCode(words::MakeWord(many[i - 1])) + 1);
}

// The same input into each list, word by word and at once, gives the same.
TEST_F(BatchTest, GivesWhatTheWordByWordImportGives) {
  // Many new words in reverse order, each twice, over the spare room a list
  // has, so the list grows while its sorted part is read.
  std::vector<std::string> many = ManyWords(2000);
  std::vector<std::string> manyInput(many.rbegin(), many.rend());
  manyInput.insert(manyInput.end(), many.begin(), many.end());
  const std::vector<std::string> shuffled = {"ZEBRA", "ACORN", "CRANE", "ZEBRA", "BLAND",
                                             "ABACK", "QUERY", "ACORN", "MOUSE", "AAAAA"};
  const struct {
    const char* name;
    std::vector<std::string> list, input;
  } cases[] = {
      {"empty list", {}, shuffled},
      {"words on both sides of the list's", {"BLAME", "CRANE", "MOUSE"}, shuffled},
      {"every word listed", {"ABACK", "ACORN", "CRANE", "ZEBRA"}, {"ZEBRA", "ACORN", "ABACK", "ACORN"}},
      {"one word many times", {"MOUSE"}, std::vector<std::string>(300, "QUERY")},
      {"growing past the spare room", {"AAAAB", "BLAME", "ZZZZZ"}, manyInput},
      {"nothing", {"BLAME"}, {}},
  };
  const std::vector<std::string> probes = {"BLAME", "NEVER", "ZZZZZ", "AAAAB"};
  for (const auto& c : cases) {
    const Outcome want = OneByOne(c.list, c.input, probes);
    const Outcome got = AtOnce(c.list, c.input, probes);
    EXPECT_EQ(got.added, want.added) << c.name;
    EXPECT_EQ(got.before, want.before) << c.name;
    EXPECT_EQ(got.after, want.after) << c.name;
    EXPECT_EQ(got.addedWords, want.addedWords) << c.name;
    EXPECT_EQ(got.known, want.known) << c.name;
    EXPECT_EQ(got.held, want.held) << c.name;
    EXPECT_EQ(got.capacity, want.capacity) << c.name;
  }
}

// Words imported at once are known to the next input, word by word or at once.
TEST_F(BatchTest, AnInputAfterItKnowsItsWords) {
  words::SetList(WordsOf({"BLAME"}));
  std::vector<std::uint32_t> codes = {words::LetterCode(words::MakeWord("CRANE"))};
  ASSERT_EQ(words::ImportBatch(codes), 1);
  EXPECT_EQ(words::ImportNewKey(words::WordKey(words::MakeWord("CRANE"))), words::Imported::kKnown);
  EXPECT_EQ(words::ImportNewKey(words::WordKey(words::MakeWord("ZEBRA"))), words::Imported::kAdded);
  EXPECT_FALSE(words::CanImportBatch(1));  // ZEBRA is in the tail
  (void)words::internal::SortAndDropDeleted([] {});
  ASSERT_TRUE(words::CanImportBatch(1));
  codes = {words::LetterCode(words::MakeWord("ZEBRA")), words::LetterCode(words::MakeWord("CRANE"))};
  EXPECT_EQ(words::ImportBatch(codes), 0);
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"BLAME", "CRANE", "ZEBRA"}));
}

// Only where every word of the input is sure to be taken or known the way
// the word-by-word import would: otherwise a word could be refused.
TEST_F(BatchTest, IsTakenOnlyWhereNoWordCouldBeRefused) {
  const std::vector<std::string> nearlyFull = ManyWords(words::kMaxWords - 3);
  const struct {
    const char* name;
    std::vector<std::string> list;
    std::size_t most;
    bool deleteOne, importOne, dayWords;
    bool can;
  } cases[] = {
      {"room for all", nearlyFull, 3, false, false, false, true},
      {"one word too many", nearlyFull, 4, false, false, false, false},
      {"a full list, nothing to take", ManyWords(words::kMaxWords), 0, false, false, false, true},
      {"a word in the tail", {"BLAME"}, 1, false, true, false, false},
      {"a word deleted", {"BLAME", "CRANE"}, 1, true, false, false, false},
      {"a list out of order", {"CRANE", "BLAME"}, 1, false, false, false, false},
      {"the day's words", {"BLAME"}, 1, false, false, true, false},
  };
  for (const auto& c : cases) {
    words::SetList(WordsOf(c.list));
    if (c.deleteOne) words::DeleteEntry(1);
    if (c.importOne) (void)words::ImportNewKey(words::WordKey(words::MakeWord("ZEBRA")));
    if (c.dayWords) words::SetDayWords({"QUERY"});
    EXPECT_EQ(words::CanImportBatch(c.most), c.can) << c.name;
  }
}
