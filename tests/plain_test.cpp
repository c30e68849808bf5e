// SPDX-License-Identifier: MIT
// The line mode against the play boxes: its commands change the boxes the
// screen game keeps, its answers are whole lines, and outside text is shown
// escaped. The word list holds HELLO alone, so the secret word is known.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "boxes/boxes.h"
#include "console/console.h"
#include "gueslist/gueslist.h"
#include "history/history.h"
#include "knwnlist/knwnlist.h"
#include "plain/lines.h"
#include "plain/plain.h"
#include "posslist/posslist.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

namespace {

// Lines from a script, and what the game said; the script's end is the end
// of the input.
struct ScriptLines : plain::Lines {
  explicit ScriptLines(std::vector<std::string> script) : in(script.begin(), script.end()) {}
  std::optional<std::string> Read() override {
    if (in.empty()) return std::nullopt;
    std::string line = in.front();
    in.pop_front();
    return line;
  }
  void Say(std::string_view line) override { said.emplace_back(line); }
  bool Said(const std::string& line) const { return std::find(said.begin(), said.end(), line) != said.end(); }
  std::string All() const {
    std::string all;
    for (const auto& line : said) all += line + "\n";
    return all;
  }
  std::deque<std::string> in;
  std::vector<std::string> said;
};

class PlainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Reset();
    boxes::LoadBoxTable();
    LoadList({"HELLO"});
    history::ForgetFailures();
  }
  // The history's lines after its header.
  static std::vector<std::string> Games() {
    std::ifstream file(history::HistoryPath());
    std::vector<std::string> games;
    for (std::string line; std::getline(file, line);)
      if (line.rfind("format", 0) != 0) games.push_back(line);
    return games;
  }
  TempWorkDir dir;
};

TEST(PlainShown, ControlBytesAndBrokenTextAreEscaped) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"CRANE", "CRANE"},
      {"a\\b", "a\\\\b"},                      // a backslash cannot pass for an escape
      {"\x1b[2J", "\\x1b[2J"},                 // ESC
      {std::string("a\0b", 3), "a\\x00b"},     // NUL
      {"\x7f\t\r\n", "\\x7f\\x09\\x0d\\x0a"},  // DEL and the C0 controls
      {"caf\xc3\xa9", "caf\xc3\xa9"},          // UTF-8 text stays as it is
      {"\xe2\x95\x94", "\xe2\x95\x94"},        // three bytes
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},  // C1 CSI, as UTF-8
      {"\x9b"
       "2J",
       "\\x9b2J"},                          // C1 CSI, a lone byte
      {"\xc0\x9b", "\\xc0\\x9b"},           // an overlong form of ESC's neighbour
      {"\xe2\x95", "\\xe2\\x95"},           // a character cut short
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xff", "\\xff"},
      {"ab\xe2\x80\xae"
       "cd",
       "ab\\xe2\\x80\\xaecd"},                // a right-to-left override
      {"\xe2\x81\xa6x", "\\xe2\\x81\\xa6x"},  // a left-to-right isolate
      {"\xd8\x9c", "\\xd8\\x9c"},             // the Arabic letter mark
      {"\xe2\x80\x8f", "\\xe2\\x80\\x8f"},    // the right-to-left mark
      {"\xe2\x80\x94", "\xe2\x80\x94"},       // a dash next to them stays
  };
  for (const Case& c : cases) EXPECT_EQ(plain::Shown(c.text), c.shown) << c.shown;
}

TEST_F(PlainTest, CommandsChangeTheBoxesTheScreenGameKeeps) {
  ScriptLines lines({"/known he", "/known hellos", "/cross xqz", "/CROSS q", "/cross 1", "/known -", "/known lo",
                     "/nothing", "hello", "n"});
  plain::PlaySeries(lines);
  EXPECT_EQ(knwnlist::GetKnownLetters(), "LO   ");
  std::string crossed(26, ' ');
  crossed['X' - 'A'] = 'X';
  crossed['Z' - 'A'] = 'Z';
  EXPECT_EQ(posslist::GetCrossedOff(), crossed);
  const std::vector<std::string> want = {
      "Known letters: H E.",
      "Known letters are up to 5 letters A to Z, or - for none: /known AE",
      "Crossed off: Q X Z.",
      "Crossed off: X Z.",
      "Give the letters to cross off, or to put back: /cross XYZ",
      "Known letters: none.",
      "Known letters: L O.",
      "Unknown command /nothing. /help lists the commands.",
      "HELLO: the word! Guess 1 of 20, score 100.",
      "You guessed the word!",
      "Do you want to play another game?",
  };
  const std::vector<std::string> said(lines.said.begin() + 1, lines.said.end());  // after the opening line
  EXPECT_EQ(said, want);
}

TEST_F(PlainTest, TheHintMarksTheGameHintedAndAGiveUpRecordsItsGuesses) {
  ScriptLines lines({"level", "y", "/hint", "/stop", "yes", "no"});
  plain::PlaySeries(lines);
  EXPECT_TRUE(lines.Said("LEVEL: 3 letters in common. Guess 1 of 20, score 3.")) << lines.All();
  EXPECT_TRUE(lines.Said("1 word of the list fits every clue so far.")) << lines.All();
  EXPECT_TRUE(lines.Said("Sorry you didn't guess HELLO")) << lines.All();
  const std::vector<std::string> games = Games();
  ASSERT_EQ(games.size(), 1U);
  EXPECT_NE(games[0].find("\tgave-up\t1\t3\tseries\tLEVEL=3\thint=yes"), std::string::npos) << games[0];
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"HELLO", "LEVEL"}));
}

TEST_F(PlainTest, TheEndOfTheInputAnswersNoAndGivesTheGameUp) {
  // The add question gets no answer: the word is not added, the game is given up.
  ScriptLines lines({"level"});
  plain::PlaySeries(lines);
  EXPECT_TRUE(lines.Said("LEVEL is not played.")) << lines.All();
  EXPECT_TRUE(lines.Said("End of input: the game is given up.")) << lines.All();
  EXPECT_EQ(words::AddedCount(), 0);
  const std::vector<std::string> games = Games();
  ASSERT_EQ(games.size(), 1U);
  EXPECT_NE(games[0].find("\tgave-up\t0\t"), std::string::npos) << games[0];
}

TEST_F(PlainTest, TheTwentiethMissLosesAndASignalGivesTheNextGameUp) {
  std::vector<std::string> script = {"level", "y"};
  for (int n = 2; n <= 20; ++n) script.emplace_back("LEVEL");
  script.emplace_back("y");  // another game, stopped by a signal at its first wait
  struct Stopped : ScriptLines {
    using ScriptLines::ScriptLines;
    std::optional<std::string> Read() override {
      if (in.empty()) throw console::Interrupted{15};
      return ScriptLines::Read();
    }
  } lines(script);
  EXPECT_THROW(plain::PlaySeries(lines), console::Interrupted);
  EXPECT_TRUE(lines.Said("LEVEL: 3 letters in common. Guess 20 of 20, score 60.")) << lines.All();
  EXPECT_TRUE(lines.Said("Sorry you didn't guess HELLO")) << lines.All();
  const std::vector<std::string> games = Games();
  ASSERT_EQ(games.size(), 2U);
  EXPECT_NE(games[0].find("\tlost\t20\t60\t"), std::string::npos) << games[0];
  EXPECT_NE(games[1].find("\tgave-up\t0\t0\t"), std::string::npos) << games[1];
}

}  // namespace
