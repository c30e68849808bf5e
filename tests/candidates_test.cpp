// zorps-words candidates: parsing the clues, filtering the list by them, the
// best next guess, and the command's output and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>

#include "candidates.h"
#include "console/console.h"
#include "gueslist/gueslist.h"
#include "wordtool.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

namespace {

struct ToolRun {
  int status;
  std::string out, err;
};

ToolRun Tool(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  const int status = wordtool::Run(args, in, out, err);
  return {status, out.str(), err.str()};
}

// The best guess by its definition, without the shortcuts of BestGuess.
candidates::Best BruteBest(const std::vector<std::string>& words) {
  candidates::Best best{"", 1 << 30};
  for (const std::string& g : words) {
    std::array<int, 6> left{};
    for (const std::string& s : words)
      if (s != g) ++left[static_cast<std::size_t>(gueslist::CommonLetters(g, s))];
    const int worst = *std::max_element(left.begin(), left.end());
    if (worst < best.worst) best = {g, worst};
  }
  return best;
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
      {"CRANE=2", true, "CRANE", 2},   {"crane=0", true, "CRANE", 0},  {"LeVeL=5", true, "LEVEL", 5},
      {"CRANE", false, "", 0},         {"CRANE=", false, "", 0},       {"CRANE=6", false, "", 0},
      {"CRANE=-1", false, "", 0},      {"CRANE=22", false, "", 0},     {"CRANE=2x", false, "", 0},
      {"CRANE==2", false, "", 0},      {"=2", false, "", 0},           {"CRAN=2", false, "", 0},
      {"CRANES=2", false, "", 0},      {"CR4NE=2", false, "", 0},      {"CR NE=2", false, "", 0},
      {"\xc3\x89TUDE=1", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto clue = candidates::ParseClue(c.arg, why);
    ASSERT_EQ(clue.has_value(), c.ok) << c.arg;
    if (c.ok) {
      EXPECT_EQ(clue->guess, c.guess) << c.arg;
      EXPECT_EQ(clue->count, c.count) << c.arg;
    } else {
      EXPECT_FALSE(why.empty()) << c.arg;
    }
  }
}

TEST(CandidatesFilter, CountsEachLetterAsOftenAsInBothWords) {
  const std::vector<std::string> list = {"HELLO", "OTHER", "THERE", "THREE", "WHEEL"};
  // EERIE shares E, E, R with THERE and THREE, but only E, R with OTHER and E, E with WHEEL.
  EXPECT_EQ(candidates::Filter(list, {{"EERIE", 3}}), (std::vector<std::string>{"THERE", "THREE"}));
  EXPECT_EQ(candidates::Filter(list, {{"EERIE", 2}}), (std::vector<std::string>{"OTHER", "WHEEL"}));
  // LEVEL shares L, E, L with HELLO and L, E, E with WHEEL.
  EXPECT_EQ(candidates::Filter(list, {{"LEVEL", 3}}), (std::vector<std::string>{"HELLO", "WHEEL"}));
  // Every clue must hold.
  EXPECT_EQ(candidates::Filter(list, {{"EERIE", 3}, {"OTHER", 4}}), (std::vector<std::string>{"THERE", "THREE"}));
  EXPECT_EQ(candidates::Filter(list, {{"EERIE", 3}, {"HELLO", 0}}), std::vector<std::string>{});
}

TEST(CandidatesFilter, NoClueKeepsEveryWordOnceAndLeavesOutWhatIsNoWord) {
  const std::vector<std::string> list = {"ABACK", "AB-CD", "ABACK", "ZEBRA", std::string("\xff\xff\xff\xff\xff"), "zebra"};
  EXPECT_EQ(candidates::Filter(list, {}), (std::vector<std::string>{"ABACK", "ZEBRA"}));
}

TEST(CandidatesBest, LeavesTheFewestInTheWorstCaseEarliestOnATie) {
  // ABCDE splits the others into counts 4, 2 and 0; so do ABCDF and ABFGH,
  // each leaving one word at worst; VWXYZ leaves all three at count 0.
  const auto best = candidates::BestGuess({"ABCDE", "ABCDF", "ABFGH", "VWXYZ"});
  EXPECT_EQ(best.guess, "ABCDE");
  EXPECT_EQ(best.worst, 1);
  EXPECT_EQ(candidates::BestGuess({"VWXYZ", "ABCDE", "ABCDF", "ABFGH"}).guess, "ABCDE");
}

TEST(CandidatesBest, TheGuessItselfIsNotLeftOver) {
  // ABCDE against its anagram EDCBA counts 5 without winning: one word left,
  // not two; ABCDF leaves both anagrams at count 4.
  const auto best = candidates::BestGuess({"ABCDF", "ABCDE", "EDCBA"});
  EXPECT_EQ(best.guess, "ABCDE");
  EXPECT_EQ(best.worst, 1);
  EXPECT_EQ(candidates::BestGuess({"HELLO"}).worst, 0);
  EXPECT_EQ(candidates::BestGuess({}).guess, "");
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
  const auto best = candidates::BestGuess(list);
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
  r = Tool({"candidates", "--best", "EERIE=2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "OTHER\nWHEEL\nbest guess: OTHER, leaves at most 1 word\n");
  r = Tool({"--file", "ZWORDS.ZOR", "candidates", "LEVEL=3", "--best", "THERE=2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "HELLO\nbest guess: HELLO, leaves at most 0 words\n");
  r = Tool({"candidates"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "HELLO\nOTHER\nTHERE\nTHREE\nWHEEL\n");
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
  r = Tool({"candidates", "--worst"});
  EXPECT_EQ(r.status, 2);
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
  EXPECT_NE(Tool({"--help"}).out.find("candidates [--best] [GUESS=COUNT...]"), std::string::npos);
}
