// SPDX-License-Identifier: MIT
// zorps-words candidates: parsing the clues, filtering the list by them, the
// best next guess, and the command's output and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "console/console.h"
#include "helper/helper.h"
#include "rules/rules.h"
#include "score/score.h"
#include "tool_run.h"
#include "words/words.h"
#include "words_fixture.h"
#include "wordtool.h"
#include "workdir.h"

namespace {

// The guess among `words` that leaves the fewest of them in the worst case
// (the guess itself, when it is the secret, ends the game), the earlier word
// on a tie: by the worst-case rule with no clue.
helper::Advice BestGuess(const std::vector<std::string>& words) {
  return helper::Advise(words, {}, {helper::Rule::kWorstCase});
}

struct Best {
  std::string guess;
  int worst = 0;
};

// The same by its definition, without the shortcuts of the counting loop.
Best BruteBest(const std::vector<std::string>& words) {
  Best best{"", 1 << 30};
  for (const std::string& g : words) {
    std::array<int, 6> left{};
    for (const std::string& s : words)
      if (s != g) ++left[static_cast<std::size_t>(rules::CommonLetters(g, s))];
    const int worst = *std::max_element(left.begin(), left.end());
    if (worst < best.worst) best = {g, worst};
  }
  return best;
}

// The clues of a game with `secret` played by always taking the advice, up
// to the guess that finds it (or 20 guesses): how many guesses it took.
int PlayByAdvice(const std::vector<std::string>& list, const std::string& secret) {
  std::vector<helper::Clue> clues;
  for (int n = 1; n <= 20; ++n) {
    const helper::Advice a = helper::Advise(list, clues);
    if (a.guess == secret) return n;
    if (a.guess.empty()) return -1;
    clues.push_back({a.guess, rules::CommonLetters(a.guess, secret)});
  }
  return 21;
}

}  // namespace

TEST(CandidatesParse, ReadsGuessAndCount) {
  struct Case {
    const char* arg;
    bool ok;
    const char* guess;
    int count;
  };
  const Case cases[] = {
      {"CRANE=2", true, "CRANE", 2},    {"crane=0", true, "CRANE", 0}, {"LeVeL=5", true, "LEVEL", 5},
      {"CRANE", false, "", 0},          {"CRANE=", false, "", 0},      {"CRANE=6", false, "", 0},
      {"CRANE=-1", false, "", 0},       {"CRANE=22", false, "", 0},    {"CRANE=2x", false, "", 0},
      {"CRANE==2", false, "", 0},       {"=2", false, "", 0},          {"CRAN=2", false, "", 0},
      {"CRANES=2", false, "", 0},       {"CR4NE=2", false, "", 0},     {"CR NE=2", false, "", 0},
      {"\xc3\x89TUDE=1", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto clue = helper::ParseClue(c.arg, why);
    ASSERT_EQ(clue.has_value(), c.ok) << c.arg;
    if (c.ok) {
      EXPECT_EQ(clue->guess, c.guess) << c.arg;
      EXPECT_EQ(clue->count, c.count) << c.arg;
    } else {
      EXPECT_FALSE(why.empty()) << c.arg;
    }
  }
}

TEST(CandidatesFilter, KeepsTheWordsThatAgreeWithEveryClueAndNoGuess) {
  using Words = std::vector<std::string>;
  const Words list = {"HELLO", "OTHER", "THERE", "THREE", "WHEEL", "LOPED", "POLED"};
  struct Case {
    const char* what;
    std::vector<helper::Clue> clues;
    Words expected;
  };
  const Case cases[] = {
      {"no clue: every word", {}, list},
      // EERIE shares E, E, R with THERE and THREE, only E, R with OTHER and E, E with WHEEL.
      {"a repeated letter counts as often as in both", {{"EERIE", 3}}, {"THERE", "THREE"}},
      {"fewer repeats in one word count fewer", {{"EERIE", 2}}, {"OTHER", "WHEEL"}},
      // LEVEL shares L, E, L with HELLO and L, E, E with WHEEL.
      {"repeats on both sides", {{"LEVEL", 3}}, {"HELLO", "WHEEL"}},
      {"every clue must hold", {{"EERIE", 3}, {"OTHER", 4}}, {"THERE", "THREE"}},
      // LOPED scoring 5 without winning: its anagram is the word, never LOPED itself.
      {"a guess scoring 5 is not the secret", {{"LOPED", 5}}, {"POLED"}},
      {"a listed guess never agrees, whatever its count", {{"THERE", 5}, {"THREE", 5}}, {}},
      {"a guess that is no word of the list", {{"EERIE", 3}, {"THERE", 5}}, {"THREE"}},
      {"clues that no word meets", {{"EERIE", 3}, {"HELLO", 0}}, {}},
      {"a count no word shows", {{"ZZZZZ", 1}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(helper::Filter(list, c.clues), c.expected) << c.what;
}

TEST(CandidatesFilter, NoClueKeepsEveryWordOnceAndLeavesOutWhatIsNoWord) {
  const std::vector<std::string> list = {"ABACK", "AB-CD", "ABACK", "ZEBRA", std::string("\xff\xff\xff\xff\xff"),
                                         "zebra"};
  EXPECT_EQ(helper::Filter(list, {}), (std::vector<std::string>{"ABACK", "ZEBRA"}));
}

TEST(CandidatesMask, CountsAsTheGameDoesOnEveryPairOfTheBundledList) {
  std::vector<std::string> list = BundledWords();
  ASSERT_GT(list.size(), 2000u);
  // Words of one letter repeated, four times, and the same letters in other orders.
  for (const char* w : {"AAAAA", "BBBBB", "AAAAB", "BAAAA", "ABABA", "ZZZZY", "YZZZZ", "EERIE"}) list.push_back(w);
  std::vector<helper::LetterMask> masks;
  masks.reserve(list.size());
  for (const std::string& w : list) masks.push_back(helper::MaskOf(w));
  int wrong = 0;
  for (std::size_t a = 0; a < list.size(); ++a)
    for (std::size_t b = 0; b < list.size(); ++b)
      if (helper::CommonLetters(masks[a], masks[b]) != rules::CommonLetters(list[a], list[b]) && ++wrong < 5)
        ADD_FAILURE() << list[a] << " against " << list[b];
  EXPECT_EQ(wrong, 0);
}

TEST(CandidatesAdvice, ConsidersEveryWordOfTheListAndNeverAGuessedOne) {
  // After ABCDE=4 the candidates are ABCD plus one of F to T: a candidate as
  // the guess leaves the other 14 together; FGHIJ, no candidate, splits them 5 and 10.
  std::vector<std::string> list = {"ABCDE", "EFGHI", "FGHIJ"};
  for (char x = 'F'; x <= 'T'; ++x) list.push_back(std::string("ABCD") + x);
  const std::vector<helper::Clue> clues = {{"ABCDE", 4}};
  ASSERT_EQ(helper::Filter(list, clues).size(), 15u);
  for (const helper::Rule rule : {helper::Rule::kExpected, helper::Rule::kWorstCase}) {
    const helper::Advice a = helper::Advise(list, clues, {rule, 2});
    EXPECT_EQ(a.guess, "FGHIJ");
    EXPECT_FALSE(a.candidate);
    EXPECT_EQ(a.worst, 10);
    EXPECT_DOUBLE_EQ(a.wordsLeft, (5.0 * 5 + 10 * 10) / 15);
  }
  // The guessed ABCDE would split nothing; once guessed, FGHIJ is not named again.
  const helper::Advice again = helper::Advise(list, {{"ABCDE", 4}, {"FGHIJ", 1}});
  EXPECT_NE(again.guess, "FGHIJ");
  EXPECT_NE(again.guess, "ABCDE");
  EXPECT_EQ(helper::Advise(list, {{"ABCDE", 5}}).guess, "");
}

TEST(CandidatesAdvice, ACandidateWinsATieWhateverTheListOrder) {
  // After ABCDG=4: ABCDE, ABCDF and ABCDH. EGGGG (count 1 for ABCDE only)
  // leaves two at worst, as every candidate does.
  const std::vector<std::string> list = {"EGGGG", "ABCDG", "ABCDH", "ABCDE", "ABCDF"};
  const helper::Advice a = helper::Advise(list, {{"ABCDG", 4}}, {helper::Rule::kWorstCase, 1});
  EXPECT_EQ(a.guess, "ABCDH");
  EXPECT_TRUE(a.candidate);
  EXPECT_EQ(a.worst, 2);
}

TEST(CandidatesAdvice, AGuessThatIsTheSecretNeedsNoGuessAfterIt) {
  // After ABCDH=4: ABCDE, ABCDF and ABCDG. Guessing ABCDE wins a third of the
  // time; else two words are left, 1.5 guesses more: 1 + 2/3 x 1.5 = 2, on
  // the first guess's estimate and one guess further on alike.
  const std::vector<std::string> list = {"ABCDH", "ABCDE", "ABCDF", "ABCDG"};
  const helper::Advice a = helper::Advise(list, {{"ABCDH", 4}}, {helper::Rule::kExpected, 1});
  EXPECT_EQ(a.guess, "ABCDE");
  EXPECT_TRUE(a.candidate);
  EXPECT_EQ(a.worst, 2);
  EXPECT_DOUBLE_EQ(a.guessesLeft, 2.0);
}

TEST(CandidatesAdvice, TheSameOnOneThreadAndOnMany) {
  std::vector<std::string> list = BundledWords();
  list.resize(700);
  for (const helper::Rule rule : {helper::Rule::kExpected, helper::Rule::kWorstCase}) {
    const helper::Advice one = helper::Advise(list, {{"CRANE", 1}}, {rule, 1});
    const helper::Advice many = helper::Advise(list, {{"CRANE", 1}}, {rule, 7});
    EXPECT_EQ(one.guess, many.guess);
    EXPECT_EQ(one.worst, many.worst);
    EXPECT_EQ(one.guessesLeft, many.guessesLeft);
  }
}

TEST(CandidatesAdvice, CountsRightWhenThousandsOfWordsShowOneCount) {
  // 2,100 words of the letters A-M and 2,100 of N-Z: every guess shows 0 for
  // the whole other half, more words with one count than the counting loop
  // may add up without emptying its sums.
  std::vector<std::string> list;
  for (const char first : {'A', 'N'}) {
    for (int n = 0; n < 2100; ++n) {
      std::string w;
      for (int i = 0, rest = n; i < 5; ++i, rest /= 13) w.insert(w.begin(), static_cast<char>(first + rest % 13));
      list.push_back(w);
    }
  }
  const helper::Advice a = helper::Advise(list, {}, {helper::Rule::kWorstCase, 2});
  ASSERT_FALSE(a.guess.empty());
  std::array<int, 6> left{};
  for (const std::string& s : list)
    if (s != a.guess) ++left[static_cast<std::size_t>(rules::CommonLetters(a.guess, s))];
  EXPECT_GE(left[0], 2100);
  EXPECT_EQ(a.worst, *std::max_element(left.begin(), left.end()));
  double squares = 0;
  for (const int k : left) squares += static_cast<double>(k) * k;
  EXPECT_DOUBLE_EQ(a.wordsLeft, squares / static_cast<double>(list.size()));
}

TEST(CandidatesSimulate, PlaysEachSecretAsTheAdviceWouldGuessIt) {
  std::vector<std::string> list = BundledWords();
  list.resize(400);
  const helper::Played all = helper::Simulate(list, list, rules::kMaxGuesses, {helper::Rule::kExpected, 3});
  EXPECT_EQ(all.games, 400);
  EXPECT_EQ(all.unfinished, 0);
  int games = 0;
  long long guesses = 0;
  for (int k = 1; k <= 20; ++k) {
    games += all.byGuesses[k];
    guesses += static_cast<long long>(k) * all.byGuesses[k];
    if (all.byGuesses[k] > 0) { EXPECT_LE(k, all.most); }
  }
  EXPECT_EQ(games, 400);
  EXPECT_GT(all.byGuesses[static_cast<std::size_t>(all.most)], 0);
  EXPECT_DOUBLE_EQ(all.mean, static_cast<double>(guesses) / 400);
  // Game by game, the same number of guesses as asking for advice after each guess.
  for (const char* secret : {"ABACK", "ACORN", "ALOUD", "AMBER"}) {
    if (std::find(list.begin(), list.end(), secret) == list.end()) continue;
    const helper::Played one = helper::Simulate(list, {secret}, rules::kMaxGuesses);
    ASSERT_EQ(one.games, 1) << secret;
    EXPECT_EQ(one.most, PlayByAdvice(list, secret)) << secret;
  }
}

TEST(CandidatesSimulate, PlayingTheLeadersOutNeedsFewerGuesses) {
  std::vector<std::string> list = BundledWords();
  list.resize(300);
  helper::Options quick{helper::Rule::kExpected, 0, false};
  const helper::Played without = helper::Simulate(list, list, rules::kMaxGuesses, quick);
  const helper::Played with = helper::Simulate(list, list, rules::kMaxGuesses);
  EXPECT_EQ(with.unfinished, 0);
  EXPECT_LT(with.mean, without.mean);
  EXPECT_LE(with.most, without.most);
}

TEST(CandidatesSimulate, ReportsGamesNotWonWithinTwentyGuesses) {
  // Twenty-two anagrams of one another plus nothing to tell them apart: each
  // guess finds the word or rules out only itself.
  std::vector<std::string> list;
  const std::string letters = "ABCDE";
  std::string w = letters;
  do { list.push_back(w); } while (std::next_permutation(w.begin(), w.end()) && list.size() < 22);
  const helper::Played p = helper::Simulate(list, list, rules::kMaxGuesses, {helper::Rule::kExpected, 1});
  EXPECT_EQ(p.games, 22);
  EXPECT_EQ(p.unfinished, 2);
  EXPECT_EQ(p.most, 20);
  EXPECT_EQ(p.byGuesses[20], 1);
  EXPECT_DOUBLE_EQ(p.mean, 210.0 / 20);
}

TEST(CandidatesBest, LeavesTheFewestInTheWorstCaseEarliestOnATie) {
  // ABCDE splits the others into counts 4, 2 and 0; so do ABCDF and ABFGH,
  // each leaving one word at worst; VWXYZ leaves all three at count 0.
  const auto best = BestGuess({"ABCDE", "ABCDF", "ABFGH", "VWXYZ"});
  EXPECT_EQ(best.guess, "ABCDE");
  EXPECT_EQ(best.worst, 1);
  EXPECT_EQ(BestGuess({"VWXYZ", "ABCDE", "ABCDF", "ABFGH"}).guess, "ABCDE");
}

TEST(CandidatesBest, TheGuessItselfIsNotLeftOver) {
  // ABCDE against its anagram EDCBA counts 5 without winning: one word left,
  // not two; ABCDF leaves both anagrams at count 4.
  const auto best = BestGuess({"ABCDF", "ABCDE", "EDCBA"});
  EXPECT_EQ(best.guess, "ABCDE");
  EXPECT_EQ(best.worst, 1);
  EXPECT_EQ(BestGuess({"HELLO"}).worst, 0);
  EXPECT_EQ(BestGuess({}).guess, "");
}

TEST(CandidatesBest, AgreesWithTheDefinitionOnALargerList) {
  // 300 words from a fixed generator over a small alphabet, so counts and ties abound.
  std::vector<std::string> list;
  std::uint32_t x = 12345;
  while (list.size() < 300) {
    std::string w;
    for (int i = 0; i < 5; ++i) {
      x = x * 1103515245u + 12345u;
      w += static_cast<char>('A' + (x >> 16) % 9);
    }
    if (std::find(list.begin(), list.end(), w) == list.end()) list.push_back(w);
  }
  const auto expected = BruteBest(list);
  const auto best = BestGuess(list);
  EXPECT_EQ(best.guess, expected.guess);
  EXPECT_EQ(best.worst, expected.worst);
}

class CandidatesCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Reset();
    WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"HELLO", "OTHER", "THERE", "THREE", "WHEEL"})));
  }
  TempWorkDir dir;
};

TEST_F(CandidatesCommand, PrintsTheAgreeingWordsAndTheBestGuess) {
  ToolRun r = Tool({"candidates", "eerie=3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "THERE\nTHREE\n");
  r = Tool({"candidates", "--worst-case", "EERIE=2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "OTHER\nWHEEL\nbest guess: OTHER (a candidate), leaves at most 1 word\n");
  r = Tool({"--file", "ZWORDS.ZOR", "candidates", "LEVEL=3", "--best", "THERE=2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "HELLO\nbest guess: HELLO (a candidate), leaves 0.00 words on average and at most 0\n");
  r = Tool({"candidates", "--best", "--jobs", "3", "EERIE=2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "OTHER\nWHEEL\nbest guess: OTHER (a candidate), leaves 0.50 words on average and at most 1\n");
  r = Tool({"candidates"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "HELLO\nOTHER\nTHERE\nTHREE\nWHEEL\n");
}

TEST_F(CandidatesCommand, TheCommandLineIsReadAsEveryGnuToolReadsIt) {
  const std::string words = "OTHER\nWHEEL\n";
  const std::string best = words + "best guess: OTHER (a candidate), leaves 0.50 words on average and at most 1\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  const Case cases[] = {
      // Options anywhere, in either form, abbreviated while unambiguous.
      {{"candidates", "EERIE=2", "--best"}, 0, best},
      {{"--best", "candidates", "EERIE=2"}, 0, best},
      {{"candidates", "--jobs=3", "--be", "EERIE=2"}, 0, best},
      {{"candidates", "--file=ZWORDS.ZOR", "EERIE=2"}, 0, words},
      // A repeated option: the last one counts, a flag given twice is the flag.
      {{"candidates", "--best", "--best", "--jobs", "0x", "EERIE=2"}, 2, ""},
      {{"candidates", "--jobs", "0x", "--jobs", "2", "--best", "EERIE=2"}, 2, ""},
      {{"candidates", "--jobs", "9", "--jobs", "2", "--best", "--best", "EERIE=2"}, 0, best},
      {{"--file", "missing.zor", "--file", "ZWORDS.ZOR", "candidates", "EERIE=2"}, 0, words},
      // After "--" everything is an operand, a word that looks like an option too.
      {{"candidates", "--", "EERIE=2"}, 0, words},
      {{"candidates", "--", "--best", "EERIE=2"}, 2, ""},
      {{"--", "candidates", "EERIE=2"}, 0, words},
      // An option no command takes, an ambiguous one, one this command does not take.
      {{"candidates", "--bestest", "EERIE=2"}, 2, ""},
      {{"candidates", "--s", "EERIE=2"}, 2, ""},
      {{"candidates", "--json", "EERIE=2"}, 2, ""},
      {{"candidates", "--best=1", "EERIE=2"}, 2, ""},
  };
  for (const Case& c : cases) {
    const ToolRun r = Tool(c.args);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(r.status, c.status) << shown << r.err;
    EXPECT_EQ(r.out, c.out) << shown;
  }
  EXPECT_NE(Tool({"candidates", "--json", "EERIE=2"}).err.find("candidates takes no --json\nTry 'zorps-words --help'"),
            std::string::npos);
  EXPECT_NE(Tool({"candidates", "--bestest"}).err.find("unknown option: --bestest\nTry 'zorps-words --help'"),
            std::string::npos);
  EXPECT_NE(Tool({"candidates", "--", "--best"}).err.find("--best"), std::string::npos);
}

TEST_F(CandidatesCommand, ExitsOneWithNoWordAndTwoOnAMalformedClue) {
  ToolRun r = Tool({"candidates", "EERIE=3", "HELLO=1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("no word"), std::string::npos) << r.err;

  r = Tool({"candidates", "EERIE=3", "HELLO=9"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("HELLO=9"), std::string::npos) << r.err;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"candidates", "--worstcase"},
                                                                                    {"candidates", "--seed", "2"},
                                                                                    {"candidates", "--jobs"},
                                                                                    {"candidates", "--jobs", "0"},
                                                                                    {"candidates", "--jobs=x"},
                                                                                    {"candidates", "--jobs", "-3"},
                                                                                    {"simulate", "--sample"},
                                                                                    {"simulate", "--sample", "0"},
                                                                                    {"simulate", "--seed", "9x"},
                                                                                    {"simulate", "EERIE=2"}}) {
    r = Tool(args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_EQ(r.out, "") << args.back();
  }
  r = Tool({"candidates", "\x1b[2J=1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "a raw escape byte reached the output";
  // A malformed clue is reported before the list is read.
  r = Tool({"--file", "missing.zor", "candidates", "HELLO"});
  EXPECT_EQ(r.status, 2);

  r = Tool({"--file", "missing.zor", "candidates", "HELLO=1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot read missing.zor"), std::string::npos) << r.err;
  // Read as the game reads it: a folder is refused, and said why.
  r = Tool({"--file", ".", "candidates", "HELLO=1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zorps-words: cannot read .: not a regular file\n");
  EXPECT_NE(Tool({"--help"}).out.find("candidates [--best | --worst-case] [--jobs N] [--no-book] [GUESS=COUNT...]"),
            std::string::npos);
}

TEST_F(CandidatesCommand, OnTheBundledListAnAnagramScoringFiveIsNeverNamedAgain) {
  std::vector<std::string> list = BundledWords();
  std::sort(list.begin(), list.end());
  std::vector<words::Word> sorted;
  sorted.reserve(list.size());
  for (const std::string& w : list) sorted.push_back(words::MakeWord(w));
  WriteFile("ZWORDS.ZOR", words::EncodeList(sorted));
  ToolRun r =
      Tool({"candidates", "RAVED=2", "STRAP=1", "ANVIL=1", "BRIBE=1", "FROND=2", "DENSE=2", "LOPED=5", "--best"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "POLED\nbest guess: POLED (a candidate), leaves 0.00 words on average and at most 0\n");
}

TEST_F(CandidatesCommand, SimulatePrintsTheGamesByGuessesAndTheirMean) {
  ToolRun r = Tool({"simulate", "--jobs", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  // HELLO, OTHER, THERE, THREE, WHEEL: the first guess is a candidate; what
  // is left is then told apart.
  EXPECT_EQ(r.out.rfind("5 games, always taking the best guess (fewest guesses on average):\nguesses  games\n", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find("not won within 20: 0\n"), std::string::npos) << r.out;
  const ToolRun again = Tool({"simulate", "--sample", "2", "--seed", "7"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out.rfind("2 games (a sample, seed 7)", 0), 0u) << again.out;
  EXPECT_EQ(Tool({"simulate", "--sample=2", "--seed=7"}).out, again.out);
  // A sample as large as the list is the whole list.
  EXPECT_EQ(Tool({"simulate", "--sample", "99"}).out, r.out);
  EXPECT_EQ(Tool({"simulate", "--worst-case"}).out.rfind("5 games, always taking the best guess (fewest words left", 0),
            0u);
  r = Tool({"--file", "missing.zor", "simulate"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot read missing.zor"), std::string::npos) << r.err;
}
