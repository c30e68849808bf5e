// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "console/console.h"
#include "tool_run.h"
#include "words/words.h"
#include "words_fixture.h"
#include "wordtool.h"
#include "workdir.h"

namespace fs = std::filesystem;

// Sets an environment variable (nullptr: unsets it) for the life of the
// object, then puts back what was there.
class EnvVar {
 public:
  // Keeps only the pointer to the name, so the name must outlive the object; the tests pass string
  // literals.
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied before Set runs, because setenv may make the pointer from getenv
    // invalid.
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~EnvVar() { Set(old_ ? old_->c_str() : nullptr); }
  // May be called repeatedly: old_ is left alone, so the destructor still brings back the value
  // from before the object was made.
  void Set(const char* value) {
    if (value)
      setenv(name_, value, 1);
    else
      unsetenv(name_);
  }
  // A copy would put the old value back a second time, perhaps over a later change.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  // Without a value the variable was unset, which differs from set but empty; the destructor keeps
  // the two apart.
  std::optional<std::string> old_;
};

// Runs the tool against files in a temporary folder. The members depend on their order: xdg is
// built from dir, and both xdgData and gameList from xdg, so they must be declared in this
// sequence.
class WordToolTest : public ::testing::Test {
 protected:
  void SetUp() override { console::Reset(); }
  TempWorkDir dir;
  // The game's list, which the tool uses when the current folder has none,
  // lies inside the test's folder, never in the real home.
  const std::string xdg = (dir.path() / "xdg").string();
  EnvVar xdgData{"XDG_DATA_HOME", xdg.c_str()};
  const std::string gameList = xdg + "/zorps/ZWORDS.ZOR";
};

TEST_F(WordToolTest, ImportAddsTrimmedWordsSkipsListedOnesAndRefusesTheRest) {
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"BLAME", "CRANE"})));
  WriteFile("new.txt", std::vector<unsigned char>{});
  {
    std::ofstream f("new.txt");
    f << "  acorn \n"
         "BLAME\n"
         "\n"
         "Zebra\r\n"
         "toolong\n"
         "ab1de\n"
         "acorn\n"
         "\x1b[2Jx\n";
  }
  const ToolRun r = Tool({"import", "new.txt", "-"}, "QUERY\nqu\n");
  // One refused line is enough for status 1, although the accepted words are saved.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "added 3, skipped 2 already listed, refused 4\n");
  EXPECT_NE(r.err.find("new.txt:5: refused, not five letters A-Z: toolong"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("new.txt:6: refused"), std::string::npos);
  EXPECT_NE(r.err.find("new.txt:8: refused, not five letters A-Z: \\x1B[2Jx"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("(standard input):2: refused"), std::string::npos);
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "a raw escape byte reached the output";
  // The imported words are turned to upper case and merged in sorted order, not put at the end.
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), words::EncodeList(WordsOf({"ACORN", "BLAME", "CRANE", "QUERY", "ZEBRA"})));
}

TEST_F(WordToolTest, ImportIntoAMissingFileCreatesItAndPassesTheGameRoom) {
  std::string input;
  for (const std::string& w : Sequence("KA", 500)) input += w + "\n";
  const ToolRun r = Tool({"--file", "sub.zor", "import", "-"}, input);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "added 500, skipped 0 already listed, refused 0\n");
  // Reads the file itself, so the count does not rest on the tool's own report.
  EXPECT_EQ(words::ReadImage(ReadFile("sub.zor")).words.size(), 500u);
}

TEST_F(WordToolTest, ImportStopsAtTheLargestListTheFileHolds) {
  // One word below the limit: ZEBRA takes the last place and ZONAL is refused, which alone makes
  // the status 1.
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf(ManyWords(words::kMaxWords - 1))));
  const ToolRun r = Tool({"import", "-"}, "ZEBRA\nZONAL\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "added 1, skipped 0 already listed, refused 1\n");
  EXPECT_EQ(words::ReadImage(ReadFile("ZWORDS.ZOR")).count, words::kMaxWords);
}

TEST_F(WordToolTest, ImportReadsALineThatSpansTwoReadsOfItsInput) {
  // The input is read 64 KB at a time: the lines after the blank ones start
  // a few bytes before that boundary, so each is read in two parts, the last
  // without a line end.
  for (const std::size_t before : {1u, 4u, 8u, 12u}) {
    const std::string input = std::string((1u << 16) - before, '\n') + "  ab1de \n acorn\r\nBlame";
    const int first = static_cast<int>((1u << 16) - before) + 1;
    fs::remove("ZWORDS.ZOR");
    const ToolRun r = Tool({"--file", "ZWORDS.ZOR", "import", "-"}, input);
    EXPECT_EQ(r.out, "added 2, skipped 0 already listed, refused 1\n") << before;
    EXPECT_EQ(r.err, "(standard input):" + std::to_string(first) + ": refused, not five letters A-Z: ab1de\n")
        << before;
    EXPECT_EQ(ReadFile("ZWORDS.ZOR"), words::EncodeList(WordsOf({"ACORN", "BLAME"}))) << before;
  }
}

TEST_F(WordToolTest, ExportRoundTripsThroughImport) {
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK", "ACORN", "BLAME"})));
  const ToolRun out = Tool({"export"});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.out, "ABACK\nACORN\nBLAME\n");
  const ToolRun in = Tool({"--file", "copy.zor", "import", "-"}, out.out);
  EXPECT_EQ(in.status, 0);
  // The copies match byte for byte because the exported text holds all that the file's encoding
  // depends on: the words and their order.
  EXPECT_EQ(ReadFile("copy.zor"), ReadFile("ZWORDS.ZOR"));
}

TEST_F(WordToolTest, ExportEscapesBytesThatCouldDriveATerminal) {
  // One word in one group: the count 1 with its low byte first, the group size 1, then the five
  // bytes ESC [ 2 J BEL. Export must print the two control bytes as text.
  WriteFile("ZWORDS.ZOR", Bytes({1, 0, 1, 0x1b, '[', '2', 'J', 7}));
  EXPECT_EQ(Tool({"export"}).out, "\\x1B[2J\\x07\n");
}

TEST_F(WordToolTest, CheckReportsEveryProblem) {
  // The bytes form a whole file: a signed 16-bit count, low byte first, then groups of a size
  // byte, two shared first letters and three more letters for each word. So FE FF is the count -2,
  // and the group 2 A B ZZZ AAA holds ABZZZ and ABAAA, which is out of order. Bytes after the last
  // group are only noted and leave the status 0.
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    int status;
    // Need only occur somewhere in the output, as check may print further lines.
    const char* expected;
  } cases[] = {
      {"good list", words::EncodeList(WordsOf({"ABACK", "BLAME"})), 0, "2 words in 2 groups, 0 problems"},
      {"negative count", Bytes({0xFE, 0xFF}), 1, "the word count -2 is negative"},
      {"count larger than the groups", Bytes({3, 0, 1, 'A', 'B', 'A', 'C', 'K'}), 1,
       "the count 3 is larger than the groups hold (1 words read"},
      {"characters outside A-Z", Bytes({1, 0, 1, 'A', 'b', 'A', '1', 'K'}), 1,
       "word 1 (AbA1K) has characters outside A-Z"},
      {"out of order", Bytes({2, 0, 2, 'A', 'B', 'Z', 'Z', 'Z', 'A', 'A', 'A'}), 1, "word 2 (ABAAA) is out of order"},
      {"duplicate", Bytes({2, 0, 2, 'A', 'B', 'A', 'C', 'K', 'A', 'C', 'K'}), 1, "word 2 (ABACK) is a duplicate"},
      {"empty group", Bytes({1, 0, 0, 'A', 'B', 1, 'A', 'B', 'A', 'C', 'K'}), 1, "group 1 holds 0 words"},
      {"bytes after the last group", Bytes({1, 0, 1, 'A', 'B', 'A', 'C', 'K', 1, 2, 3, 4}), 0,
       "info: 4 bytes after the last group"},
  };
  for (const Case& c : cases) {
    WriteFile("ZWORDS.ZOR", c.bytes);
    const ToolRun r = Tool({"check"});
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.what << "\n" << r.out;
  }
  // The first 32 is the word count, the second the group's size, one more than the largest size
  // allowed.
  std::vector<unsigned char> big = Bytes({32, 0, 32, 'Q', 'U'});
  // Only the last three letters of each word are added, since the group's head already holds QU
  // for all of them.
  for (const std::string& w : Sequence("QU", 32)) big.insert(big.end(), w.begin() + 2, w.end());
  WriteFile("ZWORDS.ZOR", big);
  EXPECT_NE(Tool({"check"}).out.find("group 1 holds 32 words (1 to 31 expected)"), std::string::npos);
}

// A list whose save in place was killed after its front was marked: the
// new list (ABACK BLAME CRANE, the old one less DRAIN) carried past its end.
void CutOffSave() {
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf(Sequence("AB", 300))));
  fs::create_hard_link("ZWORDS.ZOR", "other.zor");  // so the save rewrites in place
  // The save runs in a child process, because the injected fault kills the process that makes it.
  // InChild hands back the returned text, or how the child ended.
  const std::string saved = InChild([] {
    words::SetFileName("ZWORDS.ZOR");
    if (std::string e = words::LoadWordListQuietly(); !e.empty()) return e;
    // Leaves 299 of the 300 words, so the new list differs from the old one from its first word
    // on.
    words::DeleteEntry(1);
    words::InjectWriteFault(5, words::WriteFault::kKill);  // the flush after the mark
    return words::SaveWordListQuietly();
  });
  // A failed ASSERT leaves only this helper; the calling test would go on.
  ASSERT_EQ(saved, "killed by signal Killed");
  ASSERT_TRUE(words::ReadListFile("ZWORDS.ZOR").cutOff);
}

// Export and check put a cut-off save right where they may write the list,
// and read it as meant where they may not, saying how it is put right.
TEST_F(WordToolTest, ExportAndCheckPutACutOffSaveRightOrSayHow) {
  const std::vector<std::string> meant(Sequence("AB", 299, 1));
  std::string expected;
  for (const std::string& w : meant) expected += w + "\n";
  for (const char* command : {"export", "check"}) {
    SCOPED_TRACE(command);
    fs::remove("ZWORDS.ZOR");
    fs::remove("other.zor");
    CutOffSave();
    if (geteuid() == 0) {
      // Root may write any file: another user, who may only read it, runs the tool.
      fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
      fs::permissions("ZWORDS.ZOR",
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);  // whatever the umask
      const std::vector<unsigned char> before = ReadFile("ZWORDS.ZOR");
      const std::string result = InChild([&] {
        if (!DropRoot()) return std::string("cannot drop root rights");
        const ToolRun r = Tool({command});
        if (r.err.find("was cut off and cannot be put right here (permission denied): start the game once, or run "
                       "this as the list's owner") == std::string::npos)
          return "said: " + r.err;
        if (std::string(command) == "export" && (r.status != 0 || r.out != expected)) return "printed: " + r.out;
        if (std::string(command) == "check" &&
            (r.status != 1 || r.out.find("is not put right yet") == std::string::npos))
          return "checked: " + r.out;
        return std::string();
      });
      EXPECT_EQ(result, "");
      EXPECT_EQ(ReadFile("ZWORDS.ZOR"), before) << "the list was changed by one who may not write it";
    }
    const ToolRun r = Tool({command});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "zorps-words: the last save of ZWORDS.ZOR was cut off: it is finished now\n");
    if (std::string(command) == "export") { EXPECT_EQ(r.out, expected); }
    EXPECT_FALSE(words::ReadListFile("ZWORDS.ZOR").cutOff);
    // The new list, then the old one's last bytes beyond it, as any save in place leaves them.
    std::vector<unsigned char> file = words::EncodeList(WordsOf(meant));
    const std::vector<unsigned char> old = words::EncodeList(WordsOf(Sequence("AB", 300)));
    file.insert(file.end(), old.begin() + static_cast<long>(file.size()), old.end());
    EXPECT_EQ(ReadFile("ZWORDS.ZOR"), file);
  }
}

TEST_F(WordToolTest, WithoutFileTheListHereElseTheGamesList) {
  const std::string home = (dir.path() / "home").string();
  const std::string homeList = home + "/.local/share/zorps/ZWORDS.ZOR";
  // Each case sets up the current folder and both variables, then names the list that must be
  // chosen. A relative or empty XDG_DATA_HOME counts as unset, so the path under HOME is used;
  // with neither, only the current folder is left.
  struct Case {
    const char* what;
    const char* here;  // what ZWORDS.ZOR in the current folder is: "file", "link" (to nothing) or nullptr
    const char* xdg;   // XDG_DATA_HOME, nullptr for unset
    const char* home;  // HOME, nullptr for unset
    std::string path;
    const char* shown;
  } cases[] = {
      {"a list here", "file", xdg.c_str(), home.c_str(), "ZWORDS.ZOR", "(in the current folder)"},
      {"a link here, to nothing", "link", xdg.c_str(), home.c_str(), "ZWORDS.ZOR", "(in the current folder)"},
      {"none here", nullptr, xdg.c_str(), home.c_str(), gameList, "(the game's list)"},
      {"a relative XDG_DATA_HOME", nullptr, "rel/data", home.c_str(), homeList, "(the game's list)"},
      {"an empty XDG_DATA_HOME", nullptr, "", home.c_str(), homeList, "(the game's list)"},
      {"no XDG_DATA_HOME", nullptr, nullptr, home.c_str(), homeList, "(the game's list)"},
      {"no home at all", nullptr, nullptr, nullptr, "ZWORDS.ZOR", "(in the current folder)"},
  };
  for (const Case& c : cases) {
    // Removes a link itself and not what it points to, so nothing of the previous case remains.
    fs::remove("ZWORDS.ZOR");
    if (c.here && std::string(c.here) == "file") WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK"})));
    // The link leads nowhere, yet it must count as a list here, so the search has to look at the
    // name itself and not at its target.
    if (c.here && std::string(c.here) == "link") fs::create_symlink("missing.zor", "ZWORDS.ZOR");
    xdgData.Set(c.xdg);
    // Lives for one round of the loop, so HOME is put back before the next case sets it.
    EnvVar homeVar("HOME", c.home);
    // The choice is checked twice, in the function that makes it and in the help text, so that the
    // two cannot drift apart.
    EXPECT_EQ(wordtool::FindDefaultList().path, c.path) << c.what;
    const ToolRun help = Tool({"--help"});
    EXPECT_EQ(help.status, 0) << c.what;
    EXPECT_NE(help.out.find("\nThe list here: " + c.path + " " + c.shown + "\n"), std::string::npos) << c.what << "\n"
                                                                                                     << help.out;
  }
  // The last case left the variable unset; it points into the test's folder again before the tool
  // runs once more.
  xdgData.Set(xdg.c_str());
  EXPECT_NE(Tool({"--file", "other.zor", "--help"}).out.find("The list here: other.zor (--file)\n"), std::string::npos);
}

TEST_F(WordToolTest, WithoutAListHereTheCommandsWorkOnTheGamesList) {
  // Not made by an import: it would hold the imported words alone, and the
  // launcher would no longer copy the bundled list there.
  // Nor does any other command read a list that is not there yet without
  // saying why.
  for (const std::vector<std::string>& command :
       std::vector<std::vector<std::string>>{{"import", "-"}, {"export"}, {"check"}}) {
    const ToolRun none = Tool(command, "ACORN\n");
    EXPECT_EQ(none.status, 1) << command[0];
    EXPECT_NE(none.err.find("the game's list " + gameList + " does not exist yet: play once with zorps"),
              std::string::npos)
        << none.err;
  }
  EXPECT_FALSE(fs::exists(gameList));
  EXPECT_FALSE(fs::exists("ZWORDS.ZOR"));
  fs::create_directories(xdg + "/zorps");
  fs::permissions(xdg + "/zorps", fs::perms::owner_all);  // the player's alone, as the launcher makes it
  WriteFile(gameList, words::EncodeList(WordsOf({"BLAME"})));
  ToolRun r = Tool({"import", "-"}, "ACORN\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Tool({"export"}).out, "ACORN\nBLAME\n");
  EXPECT_EQ(Tool({"candidates", "CRANE=2"}).status, 0);
  EXPECT_FALSE(fs::exists("ZWORDS.ZOR"));
  // A list here comes first.
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ZEBRA"})));
  EXPECT_EQ(Tool({"export"}).out, "ZEBRA\n");
}

// The launcher uses the game's folder only when it is the player's alone; an
// import into the game's list does the same, so that a link someone else put
// in a folder others may write is not written through.
TEST_F(WordToolTest, AnImportIntoTheGamesListNeedsAFolderOfThePlayersAlone) {
  fs::create_directories(xdg + "/zorps");
  // The target does not exist, so a write through the link would show itself by creating it.
  fs::create_symlink((dir.path() / "victim").string(), gameList);
  ToolRun r;
  // Writable by everyone, or by the folder's group alone.
  for (const fs::perms mode : {fs::perms::all, fs::perms::owner_all | fs::perms::group_all}) {
    fs::permissions(xdg + "/zorps", mode);
    r = Tool({"import", "-"}, "ACORN\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the data folder " + xdg + "/zorps can be written by others than you"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists("victim")) << "the import wrote through the link";
  }
  // With the folder closed to others, the same link is followed and the import creates its target.
  // The refusal thus depends on the folder's permissions and not on the link.
  fs::permissions(xdg + "/zorps", fs::perms::owner_all);
  r = Tool({"import", "-"}, "ACORN\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Tool({"--file", "victim", "export"}).out, "ACORN\n");
}

TEST_F(WordToolTest, VersionIsTheProjectsWithCopyrightAndLicence) {
  const ToolRun r = Tool({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "zorps-words " ZORPS_VERSION);
  EXPECT_NE(r.out.find("\nCopyright (C) " ZORPS_COPYRIGHT_YEARS " The Game of Zorps developers\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nLicense MIT"), std::string::npos);
  // The first of --help and --version is the one answered.
  EXPECT_EQ(Tool({"--version", "--help"}).out, r.out);
  EXPECT_EQ(Tool({"--help", "--version"}).out.rfind("Usage: zorps-words", 0), 0u);
}

TEST_F(WordToolTest, UsageErrorsAreOneLineAndWhereToReadMore) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"import"},
      {"export", "extra"},
      {"--file"},
      {"--bogus", "check"},
      {"--jobs", "x", "candidates"},
      {"candidates", "CRANE"},
      {"review", "--last", "--secret", "CRANE"},
      {"check", "--json"},
  };
  for (const auto& args : cases) {
    const ToolRun r = Tool(args);
    std::string shown;
    for (const std::string& a : args) shown += a + " ";
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_EQ(r.out, "") << shown;
    const std::size_t end = r.err.find('\n');
    EXPECT_EQ(r.err.rfind("zorps-words: ", 0), 0u) << shown << r.err;
    EXPECT_EQ(r.err.substr(end + 1), "Try 'zorps-words --help' for more information.\n") << shown << r.err;
  }
  const ToolRun help = Tool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: zorps-words"), std::string::npos);
  EXPECT_EQ(Tool({"check"}).status, 1);  // no file here
}

// An output that fails as a full disk does.
class FullBuffer : public std::streambuf {
 protected:
  // The class sets up no buffer, so a single character comes straight here, and the end-of-file
  // result puts the stream into its failed state.
  int overflow(int) override { return traits_type::eof(); }
  // Reports that none of the characters were taken; a count below the requested one also makes the
  // stream fail.
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(WordToolTest, FailuresAreReportedWithStatusOne) {
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK"})));
  fs::create_directory("folder");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"import of a folder", {"import", "folder"}, "zorps-words: cannot read folder: it is a folder"},
      {"import of an endless device",
       {"import", "/dev/zero"},
       "/dev/zero:1: refused, the line is longer than 1024 bytes; the rest of the file is skipped"},
      {"a missing input", {"import", "missing.txt"}, "zorps-words: cannot read missing.txt: no such file or folder"},
      {"a list that is a folder",
       {"--file", "folder", "export"},
       "zorps-words: cannot read folder: not a regular file"},
  };
  // The device gives NUL bytes without a line end, so only the limit on a line's length ends that
  // case.
  for (const Case& c : cases) {
    const ToolRun r = Tool(c.args);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
  }
  // None of the failed commands may have changed the list, the two imports with an unreadable
  // input included.
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), words::EncodeList(WordsOf({"ABACK"})));
}

TEST_F(WordToolTest, OutputThatCannotBeWrittenIsAFailure) {
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK", "BLAME"})));
  for (const std::vector<std::string>& args : {std::vector<std::string>{"export"},
                                               {"check"},
                                               std::vector<std::string>{"import", "-"},
                                               std::vector<std::string>{"candidates"}}) {
    // New streams for each command, since a stream that has failed stays failed.
    FullBuffer full;
    std::ostream out(&full);
    std::istringstream in("CRANE\n");
    std::ostringstream err;
    // Calls Run directly in order to pass the failing stream. The error stream is a separate one,
    // so the message still gets through.
    EXPECT_EQ(wordtool::Run(args, in, out, err), 1) << args[0];
    EXPECT_NE(err.str().find("zorps-words: cannot write the output"), std::string::npos)
        << args[0] << ": " << err.str();
  }
}

TEST_F(WordToolTest, AnOverLongLineIsRefusedInBoundedMemory) {
  std::string input = "ACORN\n";
  // 3 << 20 is 3,145,728 bytes, far beyond the limit of 1024 for a line.
  input += std::string(3 << 20, '\0');  // 3 MB of NUL bytes and no line end
  input += "\nBLAME\n";
  const ToolRun r = Tool({"--file", "ZWORDS.ZOR", "import", "-"}, input);
  EXPECT_EQ(r.status, 1);
  // The long line counts as one refusal. BLAME appears in no total, because reading stops at that
  // line.
  EXPECT_EQ(r.out, "added 1, skipped 0 already listed, refused 1\n");
  EXPECT_NE(r.err.find("(standard input):2: refused, the line is longer than 1024 bytes"), std::string::npos) << r.err;
  // A short message shows that the long line is not repeated in it.
  EXPECT_LT(r.err.size(), 200u);
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), words::EncodeList(WordsOf({"ACORN"})));
  // A line of exactly the longest length is still read (and refused as no word).
  const ToolRun longest = Tool({"import", "-"}, std::string(1024, 'x') + "\n");
  EXPECT_NE(longest.err.find("not five letters"), std::string::npos);
}

TEST_F(WordToolTest, FileNamesAreEscapedLikeLineContents) {
  const std::string evil = "list\x1b[2J.zor";
  // A count of 5 with no groups behind it: as a list it makes check and export fail, and as import
  // text it holds no word. All three runs therefore have to name the file in a message.
  WriteFile(evil, Bytes({5, 0}));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--file", evil, "check"}, std::vector<std::string>{"--file", evil, "export"},
        std::vector<std::string>{"--file", "ZWORDS.ZOR", "import", evil}}) {
    const ToolRun r = Tool(args);
    EXPECT_EQ(r.status, 1);
    // Both outputs are searched together, as the commands differ in where they print the name.
    EXPECT_EQ((r.out + r.err).find('\x1b'), std::string::npos) << "a raw escape byte reached the output";
    EXPECT_NE((r.out + r.err).find("list\\x1B[2J.zor"), std::string::npos) << r.out << r.err;
  }
}
