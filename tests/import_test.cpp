// SPDX-License-Identifier: MIT
// zorps-words import: what it takes, skips and refuses, in which words, and
// the bytes of the list it leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "tool_run.h"
#include "words/format.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

namespace {

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override { console::Reset(); }
  TempWorkDir dir;
};

void WriteText(const std::string& path, const std::string& text) {
  WriteFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// The list bytes of `sorted` followed by the merge base `base`.
std::vector<unsigned char> ListWithBase(const std::vector<std::string>& sorted, const words::MergeBase& base) {
  std::vector<unsigned char> bytes = words::EncodeList(WordsOf(sorted));
  const std::vector<unsigned char> block = words::internal::EncodeBase(base);
  bytes.insert(bytes.end(), block.begin(), block.end());
  return bytes;
}

}  // namespace

// Every kind of line in three inputs and a missing one, into a list that
// carries a merge base: the words taken, the messages in input order, and
// the file, list and base, byte for byte.
TEST_F(ImportTest, EveryKindOfLineIntoAListWithABase) {
  WriteFile("ZWORDS.ZOR", ListWithBase({"ABACK", "BLAME", "CRANE"},
                                       {WordsOf({"ABACK", "BLAME", "CRANE", "DRAKE", "EAGLE"}), WordsOf({"CRANE"})}));
  std::string first =
      "  acorn \n"  // blanks around, lower case
      "BLAME\n"     // listed
      "\n"          // blank: no line to count as refused
      "Zebra\r\n"   // CRLF
      "drake\n"     // the bundled list's: the player's own from now on
      "toolong\n"   // line 6
      "ab1de\n"     // line 7
      "acorn\n"     // imported a moment ago
      "\t\v\fQuery\f\r\n"
      "\xc3\x84"
      "BCDE\n"                                           // line 10: not ASCII
      "abcd\n"                                           // line 11: four letters
      "a b c\n";                                         // line 12: five characters, not letters
  first += std::string(65536 - first.size() - 3, '\n');  // blank lines up to a line across the first read's end
  first += "  frost\r\nEagle";                           // and a last line without its line end
  WriteText("first.txt", first);
  WriteText("second.txt", "ocean\n" + std::string(1100, 'x') + "\nnever\n");
  const ToolRun r = Tool({"import", "first.txt", "missing.txt", "second.txt", "-"}, "ocean\nquery\nyacht\nfrost");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "added 8, skipped 5 already listed, refused 6; 1 file not read\n");
  EXPECT_EQ(r.err,
            "first.txt:6: refused, not five letters A-Z: toolong\n"
            "first.txt:7: refused, not five letters A-Z: ab1de\n"
            "first.txt:10: refused, not five letters A-Z: \\xC3\\x84BCDE\n"
            "first.txt:11: refused, not five letters A-Z: abcd\n"
            "first.txt:12: refused, not five letters A-Z: a b c\n"
            "zorps-words: cannot read missing.txt: no such file or folder\n"
            "second.txt:2: refused, the line is longer than 1024 bytes; the rest of the file is skipped\n");
  EXPECT_EQ(
      ReadFile("ZWORDS.ZOR"),
      ListWithBase({"ABACK", "ACORN", "BLAME", "CRANE", "DRAKE", "EAGLE", "FROST", "OCEAN", "QUERY", "YACHT", "ZEBRA"},
                   {WordsOf({"ABACK", "BLAME", "CRANE", "DRAKE", "EAGLE"}), WordsOf({"CRANE", "DRAKE", "EAGLE"})}));
}

// The list full: a new word is refused, said once at its line; a word listed
// or imported before is still skipped.
TEST_F(ImportTest, AFullListRefusesNewWordsOnceSaidAndStillSkipsKnownOnes) {
  const std::vector<std::string> list = ManyWords(words::kMaxWords - 2);
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf(list)));
  const ToolRun r = Tool({"import", "-"}, "ZEBRA\nzebra\nZONAL\nQUERY\nZONAL\nAAAAA\nQUERY\nYACHT\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "added 2, skipped 3 already listed, refused 3\n");
  EXPECT_EQ(r.err, "(standard input):4: refused, the list is full at 32767 words\n");
  std::vector<std::string> expected = list;
  expected.insert(expected.end(), {"ZEBRA", "ZONAL"});
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), words::EncodeList(WordsOf(expected)));
}

// A file the list has room for is taken at once, a larger one word by word:
// the counts, the message at its line and the list are the same either way,
// and the same as from standard input; a second file knows the first one's words.
TEST_F(ImportTest, FilesWithRoomOrWithoutGiveWhatStandardInputGives) {
  const std::vector<std::string> list = ManyWords(words::kMaxWords - 3);
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string out, err;
  } cases[] = {
      {"too large to take at once",
       {"import", "more.txt"},
       "added 3, skipped 3 already listed, refused 3\n",
       "more.txt:6: refused, the list is full at 32767 words\n"},
      {"from standard input",
       {"import", "-"},
       "added 3, skipped 3 already listed, refused 3\n",
       "(standard input):6: refused, the list is full at 32767 words\n"},
      {"room for one file, then another",
       {"import", "two.txt", "more.txt"},
       "added 3, skipped 6 already listed, refused 3\n",
       "more.txt:6: refused, the list is full at 32767 words\n"},
  };
  const std::string more = "ZEBRA\nzebra\nZONAL\nAAAAA\nQUERY\nYACHT\nZONAL\nYACHT\nMOUSE\n";
  for (const auto& c : cases) {
    WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf(list)));
    WriteText("more.txt", more);
    WriteText("two.txt", "QUERY\nzonal\nAAAAB\n");
    const ToolRun r = Tool(c.args, more);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    std::vector<std::string> expected = list;
    expected.insert(expected.end(), {"QUERY", "ZEBRA", "ZONAL"});
    EXPECT_EQ(ReadFile("ZWORDS.ZOR"), words::EncodeList(WordsOf(expected))) << c.name;
  }
}

// Five bytes next to the letters in either case are no word, from a file
// as from standard input.
TEST_F(ImportTest, FiveBytesBesideTheLettersAreRefused) {
  const std::string text = "@AAAA\n[AAAA\n`aaaa\n{aaaa\nAAA\xc1Z\nabcde\n";
  const std::string err =
      ":1: refused, not five letters A-Z: @AAAA\n"
      ":2: refused, not five letters A-Z: [AAAA\n"
      ":3: refused, not five letters A-Z: `aaaa\n"
      ":4: refused, not five letters A-Z: {aaaa\n"
      ":5: refused, not five letters A-Z: AAA\\xC1Z\n";
  for (const std::string name : {"words.txt", "-"}) {
    WriteText("words.txt", text);
    (void)std::remove("new.zor");
    const ToolRun r = Tool({"--file", "new.zor", "import", name}, text);
    EXPECT_EQ(r.out, "added 1, skipped 0 already listed, refused 5\n") << name;
    const std::string shown = name == "-" ? "(standard input)" : name;
    std::string want;
    for (std::size_t at = 0; at < err.size();) {
      const std::size_t end = err.find('\n', at) + 1;
      want += shown + err.substr(at, end - at);
      at = end;
    }
    EXPECT_EQ(r.err, want) << name;
  }
}

// The list is written in groups of the words that share their first two
// letters, as the game writes it.
TEST_F(ImportTest, TheListIsWrittenInItsGroups) {
  const ToolRun r = Tool({"--file", "new.zor", "import", "-"}, "acorn\nABASE\naback\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile("new.zor"), Bytes({3, 0, 2, 'A', 'B', 'A', 'C', 'K', 'A', 'S', 'E', 1, 'A', 'C', 'O', 'R', 'N'}));
}
