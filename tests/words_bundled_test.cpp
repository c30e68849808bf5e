// SPDX-License-Identifier: MIT
// The bundled list reaching players: the merge of word lists (which a save's
// merge shares), the three-way merge, the merge base the list carries past
// its words, and lists shared through hard links.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "install/install.h"
#include "main/program.h"
#include "screen.h"
#include "tool_run.h"
#include "words/merge.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

namespace fs = std::filesystem;

namespace {

class BundledTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Reset();
    words::SetFileName("ZWORDS.ZOR");
  }
  void TearDown() override { words::InjectWriteFault(0, words::WriteFault::kIoError); }
  TempWorkDir dir;
};

std::vector<std::string> Texts(const std::vector<words::Word>& list) {
  std::vector<std::string> out;
  out.reserve(list.size());
  for (const words::Word& w : list) out.push_back(words::ToString(w));
  return out;
}

// The words of the list file at `path`, as a plain reader of the format reads them.
std::vector<std::string> WordsIn(const std::string& path) { return Texts(words::ReadImage(ReadFile(path)).words); }

// The base the list file at `path` carries: its bundled list and the player's own words of it.
struct Base {
  std::vector<std::string> bundled, own;
  bool operator==(const Base&) const = default;
};
std::optional<Base> BaseIn(const std::string& path) {
  const std::optional<words::MergeBase> base = words::CarriedBase(ReadFile(path));
  if (!base) return std::nullopt;
  return Base{Texts(base->bundled), Texts(base->own)};
}

// The one merge both a save (this run's deletions, counted, and additions
// into another program's list) and the bundled list's update (every copy of
// a dropped word, and the words it added) go through.
TEST(WordMerge, TakesOutCountedCopiesAndAddsWhatNoCopyIsLeftOf) {
  struct Case {
    const char* what;
    std::vector<std::string> list;
    std::vector<std::pair<std::string, int>> removed;
    std::vector<std::string> added, merged;
  };
  const std::vector<Case> cases = {
      {"nothing to do sorts the list, copies and all",
       {"CRANE", "ABACK", "CRANE"},
       {},
       {},
       {"ABACK", "CRANE", "CRANE"}},
      {"a save's one deletion of a word held twice takes out one copy",
       {"ABACK", "CRANE", "CRANE"},
       {{"CRANE", 1}},
       {},
       {"ABACK", "CRANE"}},
      {"a dropped word goes with every copy", {"ABACK", "CRANE", "CRANE"}, {{"CRANE", 2}}, {}, {"ABACK"}},
      {"more removals than copies, or of a word not there, take out what is there",
       {"ABACK", "CRANE"},
       {{"CRANE", 3}, {"EAGLE", 1}},
       {},
       {"ABACK"}},
      {"an added word comes in once, in order",
       {"ABACK", "EAGLE"},
       {},
       {"CRANE", "ZEBRA"},
       {"ABACK", "CRANE", "EAGLE", "ZEBRA"}},
      {"an added word the list holds is not added again", {"ABACK", "CRANE"}, {}, {"CRANE"}, {"ABACK", "CRANE"}},
      {"a word deleted and added back stays once", {"ABACK", "CRANE"}, {{"CRANE", 1}}, {"CRANE"}, {"ABACK", "CRANE"}},
      {"an added word of which a copy stays is not added", {"CRANE", "CRANE"}, {{"CRANE", 1}}, {"CRANE"}, {"CRANE"}},
      {"removals and additions together",
       {"EAGLE", "ABACK", "BLAME"},
       {{"BLAME", 1}},
       {"DRAIN", "ABACK"},
       {"ABACK", "DRAIN", "EAGLE"}},
  };
  for (const Case& c : cases) {
    words::internal::Removals removed;
    for (const auto& [w, n] : c.removed) removed[words::MakeWord(w)] = n;
    std::set<words::Word, words::WordOrder> added;
    for (const std::string& w : c.added) added.insert(words::MakeWord(w));
    EXPECT_EQ(Texts(words::internal::MergeWords(WordsOf(c.list), removed, added)), c.merged) << c.what;
  }
}

void InstallBundled(const std::vector<std::string>& sorted) {
  WriteFile("bundled.zor", words::EncodeList(WordsOf(sorted)));
}

// A player's start in the folder of `list`: the list brought up to date
// with the bundled list, then loaded (as the game does, without the screen).
words::BundledUpdate Start(const std::string& list) {
  words::SetFileName(list);
  const words::BundledUpdate update = words::UpdateFromBundled("bundled.zor");
  EXPECT_EQ(words::LoadWordListQuietly(), "");
  return update;
}

void Delete(const std::string& text) {
  for (int p = 1; p <= words::WordCount() + words::AddedCount(); ++p)
    if (words::ToString(words::Entry(p)) == text) return words::DeleteEntry(p);
  ADD_FAILURE() << text << " is not in the list";
}

// The player deletes `gone`, adds `come` and the game saves the list.
void Play(const std::vector<std::string>& gone, const std::vector<std::string>& come) {
  for (const std::string& w : gone) Delete(w);
  for (const std::string& w : come) words::AppendWord(w);
  ASSERT_EQ(words::SaveWordListQuietly(), "");
}

}  // namespace

// The three-way merge: the bundled list's additions come in unless the player
// has them, its drops go out but for the player's own words, the player's
// additions and deletions stay; the next base knows the player's own words.
TEST(BundledMerge, KeepsThePlayersAdditionsAndDeletionsAndTakesTheBundledChanges) {
  struct Case {
    const char* what;
    std::vector<std::string> last, own, now, player, merged, nextOwn;
    int got, lost;
  } cases[] = {
      {"nothing changed", {"ABACK", "BLAME"}, {}, {"ABACK", "BLAME"}, {"ABACK", "ZEBRA"}, {"ABACK", "ZEBRA"}, {}, 0, 0},
      {"added and dropped",
       {"ABACK", "BLAME", "CRANE", "DRAIN"},
       {},
       {"ABACK", "BLAME", "DRAIN", "EAGLE", "FROST"},
       {"ABACK", "CRANE", "DRAIN", "ZEBRA"},  // BLAME deleted, ZEBRA added
       {"ABACK", "DRAIN", "EAGLE", "FROST", "ZEBRA"},
       {},
       2,
       1},
      {"an added word the player has already becomes their own",
       {"ABACK"},
       {},
       {"ABACK", "EAGLE"},
       {"ABACK", "EAGLE"},
       {"ABACK", "EAGLE"},
       {"EAGLE"},
       0,
       0},
      {"a dropped word the player deleted", {"ABACK", "CRANE"}, {}, {"ABACK"}, {"ABACK"}, {"ABACK"}, {}, 0, 0},
      {"a dropped word the list holds twice",
       {"ABACK", "CRANE"},
       {},
       {"ABACK"},
       {"ABACK", "CRANE", "CRANE"},
       {"ABACK"},
       {},
       0,
       2},
      {"a dropped word of the player's own stays",
       {"ABACK", "CRANE", "EAGLE"},
       {"CRANE", "EAGLE"},
       {"ABACK", "EAGLE"},
       {"ABACK", "CRANE", "EAGLE"},
       {"ABACK", "CRANE", "EAGLE"},
       {"EAGLE"},
       0,
       0},
      {"an own word the player deleted is no longer theirs",
       {"ABACK", "CRANE"},
       {"CRANE"},
       {"ABACK", "CRANE", "EAGLE"},
       {"ABACK"},
       {"ABACK", "EAGLE"},
       {},
       1,
       0},
  };
  for (const Case& c : cases) {
    int got = -1, lost = -1;
    words::MergeBase next;
    const words::MergeBase last{WordsOf(c.last), WordsOf(c.own)};
    EXPECT_EQ(Texts(words::MergeBundled(WordsOf(c.player), last, WordsOf(c.now), next, got, lost)), c.merged) << c.what;
    EXPECT_EQ(Texts(next.bundled), c.now) << c.what;
    EXPECT_EQ(Texts(next.own), c.nextOwn) << c.what;
    EXPECT_EQ(got, c.got) << c.what;
    EXPECT_EQ(lost, c.lost) << c.what;
  }
}

TEST(BundledMerge, TheNoticeSaysWhatChanged) {
  EXPECT_EQ(words::BundledNotice({40, 14, 0}, "1.1"), "The word list got 40 new words and lost 14 with version 1.1.");
  EXPECT_EQ(words::BundledNotice({1, 0, 0}, "1.1"), "The word list got 1 new word with version 1.1.");
  EXPECT_EQ(words::BundledNotice({0, 2, 0}, "1.1"), "The word list lost 2 words with version 1.1.");
}

// The base follows the words, where readers of the format never look: a
// plain reader reads the list as before, and a base that is not whole (cut
// short, or overwritten by an older version's save) is none.
TEST_F(BundledTest, TheBaseIsReadOnlyWhenWhole) {
  const std::vector<unsigned char> list = words::EncodeList(WordsOf({"ABACK", "CRANE"}));
  InstallBundled({"ABACK", "BLAME"});
  WriteFile("ZWORDS.ZOR", list);
  words::SetFileName("ZWORDS.ZOR");
  ASSERT_EQ(words::UpdateFromBundled("bundled.zor").error, 0);
  const std::vector<unsigned char> file = ReadFile("ZWORDS.ZOR");
  ASSERT_GT(file.size(), list.size());
  EXPECT_EQ(std::vector<unsigned char>(file.begin(), file.begin() + static_cast<long>(list.size())), list);
  EXPECT_EQ(words::ReadImage(file).used, list.size());
  ASSERT_TRUE(words::CarriedBase(file));
  EXPECT_EQ(Texts(words::CarriedBase(file)->bundled), (std::vector<std::string>{"ABACK", "BLAME"}));
  // Cut short, a byte changed anywhere in it, or moved by a longer list.
  std::vector<std::vector<unsigned char>> broken = {std::vector<unsigned char>(file.begin(), file.end() - 1)};
  for (std::size_t at = list.size(); at < file.size(); at += 3) {
    broken.push_back(file);
    broken.back()[at] ^= 0x20;
  }
  std::vector<unsigned char> longer = words::EncodeList(WordsOf({"ABACK", "ACORN", "CRANE"}));
  longer.insert(longer.end(), file.begin() + static_cast<long>(longer.size()), file.end());
  broken.push_back(longer);
  for (const auto& bytes : broken) EXPECT_FALSE(words::CarriedBase(bytes)) << bytes.size();
}

// At start the game brings the list up to date with the bundled list the
// launcher names, says so once, and the list carries the base it merged with.
TEST_F(BundledTest, AtStartTheListIsBroughtUpToDateWithTheBundledListOnce) {
  InstallBundled({"ABACK", "BLAME", "CRANE"});
  WriteFile("ZWORDS.ZOR", ReadFile("bundled.zor"));
  setenv(install::kBundledListVariable, "bundled.zor", 1);
  const auto start = [] {
    console::Reset();
    console::QueueKeys({console::kPause, "x"});
    shell::LoadUpToDateList();
    return Row(4);
  };
  // The first start gives the list its base and changes no word.
  EXPECT_EQ(start(), "");
  EXPECT_EQ(WordsIn("ZWORDS.ZOR"), (std::vector<std::string>{"ABACK", "BLAME", "CRANE"}));
  EXPECT_EQ(BaseIn("ZWORDS.ZOR"), (Base{{"ABACK", "BLAME", "CRANE"}, {}}));
  // The player deletes BLAME and adds ZEBRA; a new version drops CRANE and adds EAGLE.
  words::DeleteEntry(2);  // BLAME
  words::AppendWord("ZEBRA");
  ASSERT_EQ(words::SaveWordListQuietly(), "");
  EXPECT_EQ(BaseIn("ZWORDS.ZOR"), (Base{{"ABACK", "BLAME", "CRANE"}, {}}));  // the save keeps it
  InstallBundled({"ABACK", "BLAME", "EAGLE"});
  EXPECT_EQ(start(), std::string("The word list got 1 new word and lost 1 with version ") + ZORPS_VERSION + ".");
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"ABACK", "EAGLE", "ZEBRA"}));
  EXPECT_EQ(BaseIn("ZWORDS.ZOR"), (Base{{"ABACK", "BLAME", "EAGLE"}, {}}));
  // Said once: the next start changes nothing and writes nothing.
  const std::vector<unsigned char> merged = ReadFile("ZWORDS.ZOR");
  EXPECT_EQ(start(), "");
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), merged);
  EXPECT_FALSE(fs::exists(words::kBundledCopyName));  // the base is in the list only
  unsetenv(install::kBundledListVariable);
}

// The check tool names the merge base a list carries for what it is, and
// tells the bytes an older, longer list left past it apart from it.
TEST_F(BundledTest, CheckNamesTheMergeBaseTheListCarries) {
  InstallBundled({"ABACK", "BLAME", "CRANE"});
  const std::vector<unsigned char> words = words::EncodeList(WordsOf({"ABACK", "BLAME", "CRANE", "ZEBRA"}));
  WriteFile("ZWORDS.ZOR", words);
  Start("ZWORDS.ZOR");  // gives the list its base
  const std::vector<unsigned char> list = ReadFile("ZWORDS.ZOR");
  const std::string base = std::to_string(list.size() - words.size());
  const std::string holds = ": info: " + base +
                            " bytes after the last group hold the merge base (3 words of the bundled list it was last "
                            "brought up to date with, 0 of them the player's own)";
  std::vector<unsigned char> longer = list, damaged = list;
  longer.insert(longer.end(), {1, 2, 3});
  damaged.back() ^= 1;
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
    int status;
    std::vector<std::string> lines, absent;
  } cases[] = {
      {"the base alone", list, 0, {holds}, {"left from"}},
      {"bytes past the base",
       longer,
       0,
       {holds, ": info: 3 bytes after the last group and the merge base (left from an older, longer list"},
       {}},
      {"a damaged base is a problem, not leftover bytes",
       damaged,
       1,
       {": problem: the merge base after the last group is damaged (its length or checksum is wrong): the next "
        "start takes the list as one that carries none",
        "1 problem"},
       {"hold the merge base", "left from"}},
  };
  for (const auto& c : cases) {
    WriteFile("ZWORDS.ZOR", c.bytes);
    const ToolRun r = Tool({"check"});
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out;
    for (const std::string& line : c.lines) EXPECT_NE(r.out.find(line), std::string::npos) << c.what << "\n" << r.out;
    for (const std::string& text : c.absent) EXPECT_EQ(r.out.find(text), std::string::npos) << c.what << "\n" << r.out;
  }
}

// One list shared through hard links by two players, each with a folder of
// their own and the copy an earlier version kept there: upgraded in turn,
// the list is merged once, and both players' additions and deletions stay.
TEST_F(BundledTest, TwoPlayersOfOneHardLinkedListKeepWhatEachDid) {
  fs::create_directories("a");
  fs::create_directories("b");
  InstallBundled({"ABACK", "BLAME", "CRANE", "DRAIN"});
  WriteFile("a/ZWORDS.ZOR", ReadFile("bundled.zor"));
  ASSERT_EQ(link("a/ZWORDS.ZOR", "b/ZWORDS.ZOR"), 0);
  for (const char* folder : {"a/", "b/"})
    WriteFile(std::string(folder) + words::kBundledCopyName, ReadFile("bundled.zor"));
  // The new version drops CRANE and DRAIN and adds EAGLE.
  InstallBundled({"ABACK", "BLAME", "EAGLE"});
  words::BundledUpdate update = Start("a/ZWORDS.ZOR");
  EXPECT_EQ(update.error, 0);
  EXPECT_EQ(update.added + update.lost, 3);
  Play({"BLAME"}, {"CRANE", "QUERY"});  // the first player deletes BLAME, adds CRANE back and QUERY
  // The second player's start merges nothing again: the base came with the list.
  update = Start("b/ZWORDS.ZOR");
  EXPECT_EQ(update.error, 0);
  EXPECT_EQ(update.added + update.lost, 0);
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"ABACK", "CRANE", "EAGLE", "QUERY"}));
  Play({"EAGLE"}, {"BLAME", "ZEBRA"});  // the second deletes EAGLE, adds BLAME back and ZEBRA
  update = Start("a/ZWORDS.ZOR");
  EXPECT_EQ(update.added + update.lost, 0);
  const std::vector<std::string> both = {"ABACK", "BLAME", "CRANE", "QUERY", "ZEBRA"};
  EXPECT_EQ(StoredList(), both);
  EXPECT_EQ(WordsIn("b/ZWORDS.ZOR"), both);
  EXPECT_EQ(fs::hard_link_count("a/ZWORDS.ZOR"), 2u);
  EXPECT_EQ(BaseIn("b/ZWORDS.ZOR"), (Base{{"ABACK", "BLAME", "EAGLE"}, {"BLAME"}}));
  // The next version drops BLAME, which the second player added back: it stays.
  InstallBundled({"ABACK", "EAGLE", "FROST"});
  update = Start("b/ZWORDS.ZOR");
  EXPECT_EQ(update.added, 1);
  EXPECT_EQ(update.lost, 0);
  EXPECT_EQ(WordsIn("a/ZWORDS.ZOR"), (std::vector<std::string>{"ABACK", "BLAME", "CRANE", "FROST", "QUERY", "ZEBRA"}));
}

// A word the player added stays until the player deletes it, whatever later
// bundled lists do: imported, then held by the next bundled list, then
// dropped by the one after.
TEST_F(BundledTest, AWordThePlayerAddedStaysWhenALaterBundledListDropsIt) {
  InstallBundled({"ABACK", "BLAME"});
  WriteFile("ZWORDS.ZOR", ReadFile("bundled.zor"));
  Start("ZWORDS.ZOR");
  ASSERT_TRUE(words::ImportWord(words::MakeWord("QUERY")));
  ASSERT_EQ(words::SaveWordListQuietly(), "");
  InstallBundled({"ABACK", "BLAME", "QUERY"});
  EXPECT_EQ(Start("ZWORDS.ZOR").added, 0);
  InstallBundled({"ABACK", "BLAME"});
  EXPECT_EQ(Start("ZWORDS.ZOR").lost, 0);
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"ABACK", "BLAME", "QUERY"}));
  // Once the player deletes it, a bundled list that has it again and drops it
  // again takes it like any of its words.
  Play({"QUERY"}, {});
  InstallBundled({"ABACK", "BLAME", "QUERY"});
  EXPECT_EQ(Start("ZWORDS.ZOR").added, 1);
  InstallBundled({"ABACK", "BLAME"});
  EXPECT_EQ(Start("ZWORDS.ZOR").lost, 1);
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"ABACK", "BLAME"}));
}

// A list without a base, beside the copy an earlier version kept, is merged
// with that copy once; from then on the list's own base counts, whatever the
// copy says.
TEST_F(BundledTest, TheCopyAnEarlierVersionKeptIsReadOnceAsTheBase) {
  WriteFile(words::kBundledCopyName, words::EncodeList(WordsOf({"ABACK", "BLAME", "CRANE"})));
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK", "CRANE", "ZEBRA"})));  // BLAME deleted, ZEBRA added
  InstallBundled({"ABACK", "BLAME", "EAGLE"});
  words::BundledUpdate update = Start("ZWORDS.ZOR");
  EXPECT_EQ(update.added, 1);
  EXPECT_EQ(update.lost, 1);
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"ABACK", "EAGLE", "ZEBRA"}));
  EXPECT_EQ(BaseIn("ZWORDS.ZOR"), (Base{{"ABACK", "BLAME", "EAGLE"}, {}}));
  WriteFile(words::kBundledCopyName, words::EncodeList(WordsOf({"ABACK", "QUERY"})));
  update = Start("ZWORDS.ZOR");
  EXPECT_EQ(update.added + update.lost, 0);
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"ABACK", "EAGLE", "ZEBRA"}));
  // Nor does anything else by its name stop the next version's merge.
  fs::remove(words::kBundledCopyName);
  fs::create_directory(words::kBundledCopyName);
  InstallBundled({"ABACK", "FROST"});
  update = Start("ZWORDS.ZOR");
  EXPECT_EQ(update.error, 0);
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"ABACK", "FROST", "ZEBRA"}));
}

// A copy that is not the game's own tells nothing of what the player did: a
// link by its name (to the player's own list, say) or a copy with no words.
// The list is taken as up to date: its words stay, and it gets its base.
TEST_F(BundledTest, AHostileCopyUndoesNothingThePlayerDid) {
  const std::vector<std::string> player = {"ABACK", "QQQQQ", "ZZZZZ"};  // CRANE deleted, two added
  for (const std::string what : {"a link to the list", "an empty file", "a list of no words"}) {
    SCOPED_TRACE(what);
    fs::remove(words::kBundledCopyName);
    InstallBundled({"ABACK", "CRANE", "EAGLE"});
    WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf(player)));
    if (what == "a link to the list")
      fs::create_symlink("ZWORDS.ZOR", words::kBundledCopyName);
    else
      WriteFile(words::kBundledCopyName,
                what == "an empty file" ? std::vector<unsigned char>{} : words::EncodeList({}));
    const words::BundledUpdate update = words::UpdateFromBundled("bundled.zor");
    EXPECT_EQ(update.error, 0);
    EXPECT_EQ(update.added + update.lost, 0);
    EXPECT_EQ(WordsIn("ZWORDS.ZOR"), player);
    EXPECT_EQ(BaseIn("ZWORDS.ZOR"), (Base{{"ABACK", "CRANE", "EAGLE"}, {}}));
  }
}

// Something else by the copy's name, an empty bundled list, or a copy another
// user put beside the list, changes nothing: each would decide which of the
// player's words go.
TEST_F(BundledTest, AFolderByTheCopysNameAnEmptyBundledListOrAnotherUsersCopyLeaveTheListAsItIs) {
  const std::vector<unsigned char> list = words::EncodeList(WordsOf({"ABACK", "CRANE", "ZZZZZ"}));
  WriteFile("ZWORDS.ZOR", list);
  fs::create_directory(words::kBundledCopyName);
  InstallBundled({"ABACK", "EAGLE"});
  EXPECT_EQ(words::UpdateFromBundled("bundled.zor").error, words::kNotRegularFile);
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), list);
  fs::remove(words::kBundledCopyName);
  WriteFile(words::kBundledCopyName, words::EncodeList(WordsOf({"ABACK", "CRANE"})));
  WriteFile("bundled.zor", std::vector<unsigned char>(3, 0));  // a zeroed file: a list of no words
  EXPECT_EQ(words::UpdateFromBundled("bundled.zor").error, safefile::kNoBundledWords);
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), list);
  if (geteuid() != 0) GTEST_SKIP() << "another user's copy needs root to set up; not run";
  InstallBundled({"ABACK", "EAGLE"});
  ASSERT_EQ(chown(words::kBundledCopyName, 65534, 65534), 0);
  const words::BundledUpdate update = words::UpdateFromBundled("bundled.zor");
  EXPECT_EQ(update.error, safefile::kForeign);
  EXPECT_EQ(update.added + update.lost, 0);
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), list);
}

// The base is written with the words, through the safe-file layer. A fault at
// any write or flush of the update is reported; the list then holds its old
// words and base, byte for byte, where a new file was to replace it. Where
// it is rewritten in place (a second name), whoever opens it next finds the
// old words with the old base or the new words with the new one, never a
// mix, so a start after the fault merges as it should.
TEST_F(BundledTest, AFaultWhileTheBaseIsWrittenIsReportedAndKeepsWordsAndBaseTogether) {
  const std::vector<std::string> v1 = {"ABACK", "BLAME", "CRANE"}, v2 = {"ABACK", "CRANE", "EAGLE"};
  const Base oldBase{v1, {}}, newBase{v2, {}};
  const std::vector<std::string> oldWords = {"ABACK", "BLAME", "ZEBRA"}, newWords = {"ABACK", "EAGLE", "ZEBRA"};
  for (const bool linked : {false, true}) {
    for (const words::WriteFault kind : {words::WriteFault::kIoError, words::WriteFault::kNoSpace}) {
      int faults = 0;
      for (int at = 1;; ++at) {
        SCOPED_TRACE((linked ? "in place, call " : "new file, call ") + std::to_string(at));
        fs::remove("ZWORDS.ZOR");
        fs::remove("other");
        InstallBundled(v1);
        WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK", "BLAME", "CRANE", "ZEBRA"})));
        ASSERT_EQ(Start("ZWORDS.ZOR").error, 0);
        Play({"CRANE"}, {});
        if (linked) { ASSERT_EQ(link("ZWORDS.ZOR", "other"), 0); }
        const std::vector<unsigned char> before = ReadFile("ZWORDS.ZOR");
        InstallBundled(v2);
        words::InjectWriteFault(at, kind);
        const words::BundledUpdate update = words::UpdateFromBundled("bundled.zor");
        words::InjectWriteFault(0, kind);
        if (update.error == 0) break;
        ++faults;
        EXPECT_EQ(update.added + update.lost, 0);
        if (!linked) {
          EXPECT_EQ(ReadFile("ZWORDS.ZOR"), before);
          continue;
        }
        words::Recovery done{};
        ASSERT_EQ(words::PutListRight("other", done), 0);
        const bool isNew = WordsIn("other") == newWords;
        EXPECT_EQ(WordsIn("other"), isNew ? newWords : oldWords);
        EXPECT_EQ(BaseIn("other"), isNew ? newBase : oldBase);
      }
      EXPECT_GT(faults, 0);
      EXPECT_EQ(WordsIn("ZWORDS.ZOR"), newWords);
      EXPECT_EQ(BaseIn("ZWORDS.ZOR"), newBase);
    }
  }
}

// A start whose list carries the bundled list as its base already only reads
// it: another program's shared lock (a game loading the list) does not hold
// it up, and the file stays the one it was. A bundled list changed since is
// still merged in.
TEST_F(BundledTest, AListUpToDateIsOnlyReadAndAChangedBundledListStillComesIn) {
  InstallBundled({"ABACK", "BLAME", "CRANE"});
  WriteFile("ZWORDS.ZOR", ReadFile("bundled.zor"));
  ASSERT_EQ(Start("ZWORDS.ZOR").error, 0);  // the list gets its base
  ASSERT_EQ(BaseIn("ZWORDS.ZOR"), (Base{{"ABACK", "BLAME", "CRANE"}, {}}));
  const std::vector<unsigned char> before = ReadFile("ZWORDS.ZOR");
  struct stat was {};
  ASSERT_EQ(stat("ZWORDS.ZOR", &was), 0);
  const int reader = open("ZWORDS.ZOR", O_RDONLY);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(flock(reader, LOCK_SH), 0);
  const words::BundledUpdate update = words::UpdateFromBundled("bundled.zor");
  close(reader);
  EXPECT_EQ(update.error, 0);
  EXPECT_EQ(update.added + update.lost, 0);
  struct stat is {};
  ASSERT_EQ(stat("ZWORDS.ZOR", &is), 0);
  EXPECT_EQ(is.st_ino, was.st_ino);
  EXPECT_EQ(is.st_mtim.tv_sec, was.st_mtim.tv_sec);
  EXPECT_EQ(is.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), before);
  // The same words in another order, and a new version's list.
  WriteFile("bundled.zor", words::EncodeList(WordsOf({"CRANE", "ABACK", "BLAME"})));
  EXPECT_EQ(words::UpdateFromBundled("bundled.zor").error, 0);
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), before);
  InstallBundled({"ABACK", "BLAME", "CRANE", "EAGLE"});
  const words::BundledUpdate changed = Start("ZWORDS.ZOR");
  EXPECT_EQ(changed.error, 0);
  EXPECT_EQ(changed.added, 1);
  EXPECT_EQ(WordsIn("ZWORDS.ZOR"), (std::vector<std::string>{"ABACK", "BLAME", "CRANE", "EAGLE"}));
  EXPECT_EQ(BaseIn("ZWORDS.ZOR"), (Base{{"ABACK", "BLAME", "CRANE", "EAGLE"}, {}}));
}
