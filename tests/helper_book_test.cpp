// SPDX-License-Identifier: MIT
// The opening book: made by the deep search, written and read back, taken
// only for the list it was made for and only when whole, its guesses played
// where they are sound; and the book bundled with the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "helper/book.h"
#include "helper/helper.h"
#include "install/install.h"
#include "rules/rules.h"
#include "tool_run.h"
#include "words_fixture.h"
#include "workdir.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which AttachBook refuses.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The indices of all words in ascending order: the candidates before any clue, and so the set
// whose hash finds the first guess in a book.
std::vector<int> Every(const helper::Lexicon& lex) {
  std::vector<int> all(static_cast<std::size_t>(lex.size()));
  for (int i = 0; i < lex.size(); ++i) all[static_cast<std::size_t>(i)] = i;
  return all;
}

// The entry of `book` for the candidates `cand`, or nullptr.
const helper::BookEntry* EntryFor(const helper::Book& book, const std::vector<int>& cand) {
  // An entry does not list its candidates, only their hash and their number, so both must match.
  for (const helper::BookEntry& e : book.entries)
    if (e.set == helper::SetHash(cand) && e.size == static_cast<int>(cand.size())) return &e;
  return nullptr;
}

// A book searched two guesses deep on the first 300 words of the bundled
// list, made once for every test here.
struct SmallBook {
  // Members are set up in the order they are declared, so the list must stand before the lexicon
  // made from it; the constructor then searches with both ready.
  std::vector<std::string> list = BundledWords(300);
  helper::Lexicon lex = helper::MakeLexicon(list);
  helper::BookMade made;
  std::string bytes;
  SmallBook() {
    helper::SearchSettings settings;
    settings.depth = 2;
    settings.widths = {6, 4};
    made = helper::MakeBook(lex, settings);
    bytes = helper::EncodeBook(made.book);
  }
};
// The search runs at the first call and its result is shared by the later ones. It is const, so a
// test that attaches a book does so on its own copy of the lexicon.
const SmallBook& Small() {
  static const SmallBook small;
  return small;
}

// Place k holds the games won with guess k, so two games of 3 guesses and one of 4 give 2 x 3 + 1
// x 4 = 10. Whole totals compare exactly, where means would be rounded; games not won are not in
// the sum.
long long GuessesOf(const helper::Played& p) {
  long long total = 0;
  for (std::size_t k = 0; k < p.byGuesses.size(); ++k) total += static_cast<long long>(k) * p.byGuesses[k];
  return total;
}

// Asks for advice twice, with the lexicon as given and with a copy stripped of its book, and wants
// the same guess and the very same estimate. A lexicon without a book may be passed too.
void ExpectLive(const helper::Lexicon& lex, const std::vector<helper::Clue>& clues, const std::string& what) {
  helper::Lexicon plain = lex;
  plain.book.reset();
  const helper::Advice a = helper::Advise(lex, clues, {helper::Rule::kExpected, 2});
  const helper::Advice b = helper::Advise(plain, clues, {helper::Rule::kExpected, 2});
  EXPECT_EQ(a.guess, b.guess) << what;
  EXPECT_EQ(a.guessesLeft, b.guessesLeft) << what;
}

TEST(HelperBook, WrittenReadAndPlayedAsTheSearchValuedIt) {
  const SmallBook& s = Small();
  ASSERT_FALSE(s.made.book.entries.empty());
  const std::optional<helper::Book> read = helper::DecodeBook(s.bytes);
  ASSERT_TRUE(read.has_value());
  // Encoding what was decoded must give the same bytes, which also covers the fields not compared
  // one by one below.
  EXPECT_EQ(helper::EncodeBook(*read), s.bytes);
  ASSERT_EQ(read->entries.size(), s.made.book.entries.size());
  for (std::size_t i = 0; i < read->entries.size(); ++i) {
    EXPECT_EQ(read->entries[i].set, s.made.book.entries[i].set);
    EXPECT_EQ(read->entries[i].guess, s.made.book.entries[i].guess);
    EXPECT_EQ(read->entries[i].total, s.made.book.entries[i].total);
  }
  helper::Lexicon with = s.lex;
  ASSERT_TRUE(helper::AttachBook(with, s.bytes));
  // The first guess is the book's, and the games played with the book take
  // exactly what the search counted, no more than the live rule's.
  const helper::BookEntry* root = EntryFor(*read, Every(s.lex));
  ASSERT_NE(root, nullptr);
  const helper::Advice first = helper::Advise(with, {});
  EXPECT_EQ(first.guess, root->guess);
  EXPECT_TRUE(first.booked);
  EXPECT_FALSE(helper::Advise(s.lex, {}).booked);
  // An entry's total is the guesses needed over all its candidates together, so divided by the 300
  // words it is the mean the advice reports.
  EXPECT_DOUBLE_EQ(first.guessesLeft, static_cast<double>(root->total) / 300);
  const helper::Played booked = helper::Simulate(with, s.list, rules::kMaxGuesses);
  const helper::Played live = helper::Simulate(s.lex, s.list, rules::kMaxGuesses);
  EXPECT_EQ(GuessesOf(booked), s.made.total);
  EXPECT_EQ(booked.most, s.made.most);
  EXPECT_EQ(booked.unfinished, 0);
  EXPECT_LE(GuessesOf(booked), GuessesOf(live));
}

TEST(HelperBook, BelowTheSearchItKeepsTheLiveRulesOwnAnswers) {
  const SmallBook& s = Small();
  helper::SearchSettings settings;
  settings.depth = 1;
  settings.widths = {4};
  // With kept at 0 the book holds searched positions only, and a depth of 1 searches just the
  // first. With kept at 1 it also takes the live rule's answers one guess further down.
  settings.kept = 0;
  EXPECT_EQ(helper::MakeBook(s.lex, settings).book.entries.size(), 1U);  // the first guess alone
  settings.kept = 1;
  const helper::BookMade made = helper::MakeBook(s.lex, settings);
  helper::Lexicon with = s.lex;
  ASSERT_TRUE(helper::AttachBook(with, helper::EncodeBook(made.book)));
  const std::string first = helper::Advise(with, {}).guess;
  // Every group the first guess leaves with more than two words has the
  // rule's own answer in the book: the same guess, now without play-outs.
  std::size_t kept = 0;
  for (int count = 0; count <= words::kWordLength; ++count) {
    const std::vector<helper::Clue> clues = {{first, count}};
    // The book has no entry for a group of two words or fewer, so these are passed over and not
    // counted in kept.
    if (helper::Candidates(s.lex, clues).size() <= 2) continue;
    const helper::Advice a = helper::Advise(with, clues);
    EXPECT_TRUE(a.booked) << count;
    EXPECT_EQ(a.guess, helper::Advise(s.lex, clues).guess) << count;
    ++kept;
  }
  // The first guess plus one entry for each larger group: an exact count, so an entry too many
  // fails as well as one missing.
  EXPECT_EQ(made.book.entries.size(), 1 + kept);
  EXPECT_GT(kept, 0U);
  // And the games play as without them.
  EXPECT_EQ(GuessesOf(helper::Simulate(with, s.list, rules::kMaxGuesses)), made.total);
}

TEST(HelperBook, TheBooksGuessIsTheOnePlayed) {
  // A book that names another sound first guess: the helper takes it.
  const SmallBook& s = Small();
  const std::vector<int> all = Every(s.lex);
  // One entry, for all 300 words, naming the last word of the list with a total of 1500: the
  // estimate must then be 1500 / 300 = 5. The lexicon's hash and size have to be right, or the
  // book would not attach.
  helper::Book book{helper::LexiconHash(s.lex), s.lex.size(), {{helper::SetHash(all), 300, s.list[299], 1500}}};
  helper::Lexicon with = s.lex;
  ASSERT_TRUE(helper::AttachBook(with, helper::EncodeBook(book)));
  EXPECT_EQ(helper::Advise(with, {}).guess, s.list[299]);
  EXPECT_DOUBLE_EQ(helper::Advise(with, {}).guessesLeft, 5.0);
  // Elsewhere the live rule answers.
  ExpectLive(with, {{s.list[0], 1}}, "a position the book lacks");
}

TEST(HelperBook, ABookNotWholeOrForAnotherListIsIgnored) {
  const SmallBook& s = Small();
  const std::string& good = s.bytes;
  // Returns a copy with one bit of one byte flipped; the good bytes stay as they are for the next
  // case.
  auto changed = [&](std::size_t at) {
    std::string b = good;
    b[at] = static_cast<char>(b[at] ^ 0x20);
    return b;
  };
  // A later version with a checksum that holds (FNV-1a of the bytes before it).
  std::string later = good.substr(0, good.size() - 8);
  // The old checksum, the last 8 bytes, is cut off above; a new one is made after this change, so
  // that the version alone is left as the reason to refuse the book.
  later[8] = 2;
  std::uint64_t sum = 0xcbf29ce484222325ull;
  // The cast matters where char is signed: a byte above 127 would otherwise be extended with ones
  // and disturb the upper bits of the sum.
  for (const char c : later) sum = (sum ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  // The checksum is stored with its lowest byte first.
  for (int i = 0; i < 8; ++i) later.push_back(static_cast<char>((sum >> (8 * i)) & 0xff));
  std::vector<std::string> others = s.list;
  // Two words change places, so the list has the same words and length but other indices, and a
  // book made for the first order must not fit.
  std::swap(others[0], others[1]);
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> list;
  } cases[] = {
      {"empty", "", s.list},
      {"cut off before its checksum", good.substr(0, good.size() - 1), s.list},
      {"cut off in its entries", good.substr(0, good.size() / 2), s.list},
      {"a byte more", good + "x", s.list},
      {"the magic changed", changed(0), s.list},
      {"the lexicon's hash changed", changed(13), s.list},
      {"an entry's guess changed", changed(28 + 12), s.list},
      {"the checksum changed", changed(good.size() - 3), s.list},
      {"a later version", later, s.list},
      {"the same words in another order", good, others},
      {"one word fewer", good, BundledWords(299)},
  };
  for (const auto& c : cases) {
    helper::Lexicon lex = helper::MakeLexicon(c.list);
    EXPECT_FALSE(helper::AttachBook(lex, c.bytes)) << c.what;
    // A refused book must leave nothing behind in the lexicon, so the advice below comes from the
    // live rule.
    EXPECT_EQ(lex.book, nullptr) << c.what;
    ExpectLive(lex, {}, c.what);
  }
}

TEST(HelperBook, AGuessOfNoUseIsNotTaken) {
  // Sound books whose guess is no word of the list, or a word that shows
  // every candidate the same count: the live rule answers instead.
  const SmallBook& s = Small();
  // A word of the list sharing no letter with a few others: shown again
  // to them, it can only count 0.
  std::string word;
  std::vector<helper::Clue> clues;
  std::vector<int> cand;
  // Stops at the first word that leaves at least three candidates when it counts 0. The word, its
  // clue and the candidates are replaced together, so after the loop they belong to one another.
  for (std::size_t i = 0; i < s.list.size() && cand.size() <= 2; ++i) {
    word = s.list[i];
    clues = {{word, 0}};
    cand = helper::Candidates(s.lex, clues);
  }
  ASSERT_GT(cand.size(), 2u);
  const int n = static_cast<int>(cand.size());
  for (const std::string& guess : {std::string("QQQQQ"), word}) {
    // Both books describe the same position and differ only in the guess. QQQQQ is not in the
    // list; the other word has been guessed already and would count 0 for every candidate again.
    helper::Book book{helper::LexiconHash(s.lex), s.lex.size(), {{helper::SetHash(cand), n, guess, 4LL * n}}};
    helper::Lexicon with = s.lex;
    // Attaching succeeds even so: the guess is judged when advice is asked for, not when the book
    // is read.
    ASSERT_TRUE(helper::AttachBook(with, helper::EncodeBook(book))) << guess;
    ExpectLive(with, clues, guess);
  }
}

TEST(HelperBook, TheBundledBookFitsTheBundledListAndReachesItsMean) {
  const std::vector<unsigned char> image = ReadFile(ZORPS_SOURCE_DIR "/data/ZWORDS.ZOR");
  helper::Lexicon lex = helper::MakeLexicon(words::ReadImage(image).words);
  const std::string bytes = FileText(ZORPS_SOURCE_DIR "/data/ZBOOK.ZOR");
  ASSERT_TRUE(helper::AttachBook(lex, bytes));
  const helper::Book& book = *lex.book;
  // Every entry is a position the book's own guesses lead to.
  std::size_t reached = 0;
  // A stack of positions still to visit, beginning with the whole list. Each booked position is
  // split by its guess and its groups are pushed; one without an entry ends its branch, as the
  // live rule plays on from there.
  std::vector<std::vector<int>> open = {Every(lex)};
  while (!open.empty()) {
    const std::vector<int> set = std::move(open.back());
    open.pop_back();
    const helper::BookEntry* e = EntryFor(book, set);
    if (e == nullptr) continue;
    ++reached;
    const int g = helper::Find(lex, e->guess);
    ASSERT_GE(g, 0) << e->guess;
    const std::string guess = words::ToString(lex.words[static_cast<std::size_t>(g)]);
    std::vector<std::vector<int>> groups(words::kWordLength + 1);
    // The guess itself is left out, because being the secret it ends the game. The others go into
    // groups by count, 0 to 5, and keep their ascending order, as in the sets the entries were
    // hashed from.
    for (const int w : set)
      if (w != g)
        groups[static_cast<std::size_t>(
                   rules::CommonLetters(guess, words::ToString(lex.words[static_cast<std::size_t>(w)])))]
            .push_back(w);
    for (auto& group : groups)
      if (!group.empty()) open.push_back(std::move(group));
  }
  // An entry that no line of play leads to would leave this count short.
  EXPECT_EQ(reached, book.entries.size());
  std::vector<std::string> secrets;
  for (const words::Word& w : lex.words) secrets.push_back(words::ToString(w));
  const helper::Played p = helper::Simulate(lex, secrets, rules::kMaxGuesses);
  EXPECT_LE(p.mean, 6.37);
  EXPECT_LE(p.most, 10);
  EXPECT_EQ(p.unfinished, 0);
  // The total stored for the first position must be what the games really take, including those
  // parts played by the live rule below the book.
  EXPECT_EQ(GuessesOf(p), EntryFor(book, Every(lex))->total);
}

class BookCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two lists that differ in length by one word, so a book made for list.zor is the wrong one
    // for other.zor.
    WriteFile("list.zor", words::EncodeList(WordsOf(BundledWords(200))));
    WriteFile("other.zor", words::EncodeList(WordsOf(BundledWords(199))));
  }
  // Runs even when a test stops early at a failed ASSERT, so the book it named does not reach the
  // tests after it.
  void TearDown() override { unsetenv(install::kBundledBookVariable); }
  TempWorkDir dir;
};

TEST_F(BookCommand, WritesABookThatCandidatesAndSimulateTake) {
  ToolRun r = Tool({"--file", "list.zor", "book", "--depth", "2", "--width", "4,2", "--jobs", "2", "book.zor"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("written to book.zor"), std::string::npos) << r.out;
  helper::Lexicon lex = helper::MakeLexicon(BundledWords(200));
  ASSERT_TRUE(helper::AttachBook(lex, FileText("book.zor")));
  const std::string first = "best guess: " + helper::Advise(lex, {}).guess + " ";
  setenv(install::kBundledBookVariable, "book.zor", 1);
  r = Tool({"--file", "list.zor", "candidates", "--best"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(first), std::string::npos) << r.out;
  // A book that names another first guess is followed, unless --no-book.
  const std::vector<std::string> list = BundledWords(200);
  const helper::Lexicon plain = helper::MakeLexicon(list);
  const helper::Book planted{
      helper::LexiconHash(plain), plain.size(), {{helper::SetHash(Every(plain)), 200, list[199], 1000}}};
  const std::string bytes = helper::EncodeBook(planted);
  WriteFile("planted.zor", std::vector<unsigned char>(bytes.begin(), bytes.end()));
  setenv(install::kBundledBookVariable, "planted.zor", 1);
  const std::string live = helper::Advise(plain, {}).guess;
  // If the live rule also chose the last word, the checks below could not tell the book's guess
  // from its own.
  ASSERT_NE(live, list[199]);
  r = Tool({"--file", "list.zor", "candidates", "--best"});
  EXPECT_NE(r.out.find("best guess: " + list[199] + " "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(the opening book's guess)\n"), std::string::npos) << r.out;
  r = Tool({"--file", "list.zor", "candidates", "--best", "--no-book"});
  EXPECT_NE(r.out.find("best guess: " + live + " "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("opening book"), std::string::npos) << r.out;
  // The same answers as without a book where the book is not for the list,
  // is torn, or is not there.
  WriteFile("torn.zor", std::vector<unsigned char>(10, 'Z'));
  // In turn a book for another list, ten bytes that are no book, a file that does not exist, and
  // an empty name. None of them is an error: the status stays 0 and the output matches that of
  // --no-book.
  for (const char* book : {"book.zor", "torn.zor", "missing.zor", ""}) {
    setenv(install::kBundledBookVariable, book, 1);
    const ToolRun with = Tool({"--file", "other.zor", "simulate"});
    const ToolRun without = Tool({"--file", "other.zor", "simulate", "--no-book"});
    EXPECT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(with.out, without.out) << book;
  }
}

TEST_F(BookCommand, RefusesWhatItCannotTake) {
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"book"}, 2},
      {{"book", "a.zor", "b.zor"}, 2},
      {{"book", "--width", "0", "a.zor"}, 2},
      {{"book", "--width", "4,", "a.zor"}, 2},
      {{"book", "--depth", "0", "a.zor"}, 2},
      {{"book", "--best", "a.zor"}, 2},
      {{"export", "--no-book"}, 2},
      {{"book", "--depth", "1", "--width", "2", "no-such-folder/a.zor"}, 1},
  };
  for (const auto& c : cases) {
    // The list is named in each case and can be read, so the status comes from the arguments under
    // test: 2 for a command line that is refused, 1 for a file that cannot be written.
    std::vector<std::string> args = {"--file", "list.zor"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun r = Tool(args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
  }
}

TEST_F(BookCommand, WritesNothingThroughALinkPlantedForItsPart) {
  WriteFile("theirs.txt", Bytes({'k', 'e', 'e', 'p'}));
  // The book is written under the name with .part first. A link of that name leads to another
  // file, so opening it carelessly would overwrite theirs.txt; the command must fail with that
  // file unchanged and no a.zor made.
  ASSERT_EQ(symlink("theirs.txt", "a.zor.part"), 0);
  const ToolRun r = Tool({"--file", "list.zor", "book", "--depth", "1", "--width", "2", "a.zor"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write a.zor.part"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile("theirs.txt"), Bytes({'k', 'e', 'e', 'p'}));
  EXPECT_FALSE(std::filesystem::exists("a.zor"));
}

TEST(BundledBookPath, NamedFoundBesideTheNamedListOrNone) {
  const TempWorkDir dir;
  // A name in the variable is returned as it stands, without a look at whether the file exists:
  // there is no named.zor here.
  setenv(install::kBundledBookVariable, "named.zor", 1);
  EXPECT_EQ(install::BundledBookPath(), "named.zor");
  // Set but empty is not the same as unset: it means no book, and no other place is searched.
  setenv(install::kBundledBookVariable, "", 1);
  EXPECT_EQ(install::BundledBookPath(), "");
  unsetenv(install::kBundledBookVariable);
  const std::string list = (dir.path() / "ZWORDS.ZOR").string();
  setenv(install::kBundledListVariable, list.c_str(), 1);
  // With the variable unset the book is looked for beside the named list, and this folder has no
  // ZBOOK.ZOR yet.
  EXPECT_EQ(install::BundledBookPath(), "");
  // An empty file is enough, since only its presence is asked for here; whether it is a whole book
  // is decided when it is attached.
  WriteFile((dir.path() / "ZBOOK.ZOR").string(), {});
  EXPECT_EQ(install::BundledBookPath(), (dir.path() / "ZBOOK.ZOR").string());
  unsetenv(install::kBundledListVariable);
}

}  // namespace
