// SPDX-License-Identifier: MIT
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <cctype>
#include <cerrno>
#include <filesystem>

#include "console/console.h"
#include "screen.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

namespace fs = std::filesystem;

// Fixture for tests that drive the word list through whole cycles of load, append or delete, and
// save, then compare the resulting bytes, the screen text and the list in memory. The list and the
// console are reached through free functions, so their state is shared by the whole process, and a
// load or a console reset is what gives a test its known start. A load fixes how many words can be
// added; appended words wait behind the sorted ones, and deleted entries keep their place, until a
// save merges both. Failed saves run in a child process that reports back in words.
class WordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Reset();
    words::SetFileName("ZWORDS.ZOR");
  }
  // Built before SetUp runs and destroyed after the test body, so file names without a folder are
  // meant to resolve inside it for the whole test.
  TempWorkDir dir;
};

// The word count comes first, low byte first (3, 0). Each group then gives its size, the two
// letters its words share and the last three letters of each word: 2, AB, ACK, ASE, then 1, AC,
// ORN. That makes 2 + (3 + 6) + (3 + 3) = 17 bytes.
const std::vector<unsigned char> kExample =
    Bytes({0x03, 0x00, 0x02, 0x41, 0x42, 0x41, 0x43, 0x4B, 0x41, 0x53, 0x45, 0x01, 0x41, 0x43, 0x4F, 0x52, 0x4E});

TEST_F(WordFileTest, ThreeWordExampleIsWrittenAsSeventeenBytes) {
  LoadList({});
  // Appended in reverse order, so the expected bytes can only come out if the save sorts.
  for (const char* w : {"ACORN", "ABASE", "ABACK"}) words::AppendWord(w);
  words::SaveWordList();
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), kExample);
  EXPECT_EQ(console::TextAt(1, 1, 34), "Sorting and saving new word list  ");
  EXPECT_EQ(words::WordCount(), 3);
  // The save has moved the appended words into the sorted part, so none count as added any more,
  // although the list still holds three.
  EXPECT_EQ(words::AddedCount(), 0);
  EXPECT_FALSE(words::ListChanged());
  // Positions count from 1: ABACK and ABASE come first, so the first word starting with AC is
  // number 3.
  EXPECT_EQ(words::PrefixIndex('A', 'C'), 3);
}

TEST_F(WordFileTest, ExampleLoadsWithItsProgressRow) {
  WriteFile("ZWORDS.ZOR", kExample);
  console::SetColour(15, 1, 1);
  console::ClearScreen();
  words::LoadWordList();
  EXPECT_EQ(console::TextAt(2, 1, 53), "  One moment please...reading 3 words from ZWORDS.ZOR");
  EXPECT_EQ(console::CursorRow(), 3);
  EXPECT_EQ(console::CursorCol(), 1);
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"ABACK", "ABASE", "ACORN"}));
  // Capacity is the number of words loaded plus 200, here 3 + 200; the room to add is what remains
  // above the current count.
  EXPECT_EQ(words::Capacity(), 203);
  EXPECT_EQ(words::AddRoom(), 200);
  EXPECT_FALSE(words::ListChanged());
}

// One prefix can need several groups. With 32 words the first group is full at 31 and a second one
// repeats the prefix for the last word.
TEST_F(WordFileTest, GroupsHoldAtMost31Words) {
  struct Case {
    int words;
    std::vector<int> groups;
  } cases[] = {{31, {31}}, {32, {31, 1}}, {40, {31, 9}}, {62, {31, 31}}};
  for (const Case& c : cases) {
    const std::vector<unsigned char> bytes = words::EncodeList(WordsOf(Sequence("QU", c.words)));
    const words::FileImage image = words::ReadImage(bytes);
    EXPECT_EQ(image.groupSizes, c.groups) << c.words;
    // Two bytes of count, three of header per group and three letters per word: 32 words in two
    // groups take 2 + 6 + 96 = 104 bytes.
    EXPECT_EQ(bytes.size(), 2 + 3 * c.groups.size() + 3 * static_cast<std::size_t>(c.words));
    EXPECT_EQ(bytes[3], 'Q');
    EXPECT_EQ(bytes[4], 'U');
  }
}

TEST_F(WordFileTest, TwoZeroBytesAreAnEmptyList) {
  WriteFile("ZWORDS.ZOR", Bytes({0, 0}));
  words::LoadWordList();
  EXPECT_EQ(console::TextAt(2, 1, 53), "  One moment please...reading 0 words from ZWORDS.ZOR");
  EXPECT_EQ(words::WordCount(), 0);
}

TEST_F(WordFileTest, MissingFileIsCreatedEmptyAndStaysSoUntilASave) {
  words::LoadWordList();
  ASSERT_TRUE(fs::exists("ZWORDS.ZOR"));
  // The new file has no bytes at all, not even a count of zero, so a load has to accept both forms
  // as an empty list.
  EXPECT_EQ(fs::file_size("ZWORDS.ZOR"), 0u);
  EXPECT_EQ(words::WordCount(), 0);
  words::SaveWordList();  // nothing changed
  EXPECT_EQ(fs::file_size("ZWORDS.ZOR"), 0u);
  words::AppendWord("HELLO");
  words::SaveWordList();
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), Bytes({1, 0, 1, 'H', 'E', 'L', 'L', 'O'}));
}

// The count decides when reading stops, not the group sizes or the end of the file. In the first
// case the group announces three words but the count is 2, so ATE is never read as a word. A group
// of 0 still has its two prefix letters, which must be skipped to find the next header.
TEST_F(WordFileTest, ReaderRules) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    std::vector<std::string> words;
  } cases[] = {
      {"count smaller than the groups give",
       Bytes({2, 0, 3, 'A', 'B', 'A', 'C', 'K', 'A', 'S', 'E', 'A', 'T', 'E'}),
       {"ABACK", "ABASE"}},
      {"a group of 0 words", Bytes({1, 0, 0, 'X', 'X', 1, 'A', 'B', 'A', 'C', 'K'}), {"ABACK"}},
      {"one byte", Bytes({0}), {}},
      {"bytes after the last word", Bytes({1, 0, 1, 'A', 'B', 'A', 'C', 'K', 9, 9, 9, 9}), {"ABACK"}},
      {"characters not tested", Bytes({1, 0, 1, 'a', '1', 0, 7, 255}), {std::string{'a', '1', 0, 7, '\xff'}}},
  };
  for (const Case& c : cases) {
    WriteFile("ZWORDS.ZOR", c.bytes);
    words::LoadWordList();
    EXPECT_EQ(StoredList(), c.words) << c.what;
  }
}

// The count promises more words than the file holds, or is itself impossible: FF FF is -1 as a
// signed 16-bit number. The word named in the reason is the first one that could not be read
// whole, so a file that ends one letter into its second word says word 2 of 3.
TEST_F(WordFileTest, UnreadableFilesEndWithTheTwoLineMessageAndSayWhy) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* reason;  // what the program prints after the two lines
  } cases[] = {
      {"ends inside a group", Bytes({3, 0, 3, 'A', 'B', 'A', 'C', 'K', 'A'}), "the file ends before word 2 of 3"},
      {"ends before a group header", Bytes({2, 0, 1, 'A', 'B', 'A', 'C', 'K'}), "the file ends before word 2 of 2"},
      {"negative count", Bytes({0xFF, 0xFF, 1, 'A', 'B', 'A', 'C', 'K'}), "the word count is negative"},
      {"count without words", Bytes({5, 0}), "the file ends before word 1 of 5"},
  };
  for (const Case& c : cases) {
    console::Reset();
    console::SetColour(15, 1, 1);
    console::ClearScreen();
    WriteFile("ZWORDS.ZOR", c.bytes);
    // Stays as it is if the load throws nothing, so a load that wrongly succeeds fails the
    // comparison with a readable text.
    std::string reason = "no read failure";
    try {
      words::LoadWordList();
    } catch (const words::ReadFailure& failure) { reason = failure.reason; }
    EXPECT_EQ(reason, c.reason) << c.what;
    EXPECT_EQ(console::TextAt(1, 1, 37), "Error trying to read ZWORDS.ZOR file ") << c.what;
    EXPECT_EQ(console::TextAt(2, 1, 18), "Program stopping. ") << c.what;
    // Row 3 stays blank because the reason travels in the exception and is not drawn by the load.
    EXPECT_EQ(console::TextAt(3, 1, 10), "          ") << c.what;
    EXPECT_EQ(console::CellAt(1, 1).bg, 1);
  }
}

// The dots start at column 34, right after the saving message, and only full hundreds count: 99
// entries give none, 250 give two.
TEST_F(WordFileTest, OneDotForEveryHundredEntries) {
  struct Case {
    int entries;
    std::string dots;
  } cases[] = {{99, ""}, {100, "."}, {250, ".."}};
  for (const Case& c : cases) {
    LoadList({});
    for (const std::string& w : Sequence("KA", c.entries)) words::AppendWord(w);
    // An empty list has room for 200 words, so the 250 case stops here and is covered below with a
    // list of 100 plus 150 new words. Its two dots also show that all entries are counted, since
    // 150 alone would give one.
    if (c.entries > words::AddRoom()) continue;
    words::SaveWordList();
    EXPECT_EQ(console::TextAt(1, 34, 3), c.dots + std::string(3 - c.dots.size(), ' ')) << c.entries;
  }
  // 250 entries need a list that already holds some words.
  LoadList(Sequence("AA", 100));
  for (const std::string& w : Sequence("KA", 150)) words::AppendWord(w);
  words::SaveWordList();
  EXPECT_EQ(console::TextAt(1, 34, 3), ".. ");
  EXPECT_EQ(words::WordCount(), 250);
}

// The new words belong before, between and after the old ones, so the merge is tried at both ends
// and in the middle. CRAMP also lands next to the deleted CRANE.
TEST_F(WordFileTest, SaveSortsTheTailInAndDropsDeletedEntries) {
  LoadList({"BLAME", "CRANE", "DRAPE"});
  words::AppendWord("ACORN");
  words::AppendWord("CRAMP");
  words::AppendWord("ZEBRA");
  words::DeleteEntry(2);  // CRANE
  words::SaveWordList();
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"ACORN", "BLAME", "CRAMP", "DRAPE", "ZEBRA"}));
  words::LoadWordList();
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"ACORN", "BLAME", "CRAMP", "DRAPE", "ZEBRA"}));
  EXPECT_TRUE(words::IsKnownWord("CRAMP"));
  EXPECT_FALSE(words::IsKnownWord("CRANE"));
}

TEST_F(WordFileTest, AllWordsDeletedWritesCountZeroAndNoGroups) {
  LoadList({"ABACK", "ABASE"});
  const auto before = ReadFile("ZWORDS.ZOR");
  words::DeleteEntry(1);
  // Deleting entry 1 does not renumber the others before the save, so 2 still means ABASE.
  words::DeleteEntry(2);
  words::SaveWordList();
  const auto after = ReadFile("ZWORDS.ZOR");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[0], 0);
  EXPECT_EQ(after[1], 0);
  // Only the two count bytes are rewritten; the file is not shortened and the old group stays
  // behind them, ignored because the count is 0.
  EXPECT_TRUE(std::equal(after.begin() + 2, after.end(), before.begin() + 2));
  words::LoadWordList();
  EXPECT_EQ(words::WordCount(), 0);
}

// Four words in three groups take 2 + 9 + 12 = 23 bytes, the remaining three words take 17. The
// last 6 bytes are still the old BLAME group, and the next load must stop at its count of 3 before
// reaching them.
TEST_F(WordFileTest, ShorterSaveKeepsTheOldTailAndTheNextLoadReadsTheNewList) {
  LoadList({"ABACK", "ABASE", "ACORN", "BLAME"});
  const auto before = ReadFile("ZWORDS.ZOR");
  words::DeleteEntry(4);
  words::SaveWordList();
  const auto after = ReadFile("ZWORDS.ZOR");
  const auto written = words::EncodeList(WordsOf({"ABACK", "ABASE", "ACORN"}));
  ASSERT_EQ(after.size(), before.size());
  EXPECT_TRUE(std::equal(written.begin(), written.end(), after.begin()));
  EXPECT_TRUE(std::equal(after.begin() + static_cast<long>(written.size()), after.end(),
                         before.begin() + static_cast<long>(written.size())));
  words::LoadWordList();
  EXPECT_EQ(StoredList(), (std::vector<std::string>{"ABACK", "ABASE", "ACORN"}));
}

TEST_F(WordFileTest, UnchangedListTouchesNeitherScreenNorFile) {
  LoadList({"ABACK"});
  const auto before = ReadFile("ZWORDS.ZOR");
  const auto mtime = fs::last_write_time("ZWORDS.ZOR");
  const std::string screen = console::DumpText();
  words::SaveWordList();
  EXPECT_EQ(console::DumpText(), screen);
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), before);
  EXPECT_EQ(fs::last_write_time("ZWORDS.ZOR"), mtime);
}

// The 700 places come from the load (500 + 200) and a save does not renew them: after 50 additions
// the room is 150, not 200. Deletions give places back once saved, so 540 words leave 160.
TEST_F(WordFileTest, CapacityIsFixedAtLoad) {
  LoadList(Sequence("MA", 500));
  EXPECT_EQ(words::Capacity(), 700);
  for (const std::string& w : Sequence("PA", 50)) words::AppendWord(w);
  words::SaveWordList();
  EXPECT_EQ(words::WordCount(), 550);
  EXPECT_EQ(words::AddRoom(), 150);
  for (int p = 1; p <= 10; ++p) words::DeleteEntry(p);
  words::SaveWordList();
  EXPECT_EQ(words::WordCount(), 540);
  EXPECT_EQ(words::AddRoom(), 160);
}

// Near the limit the usual 200 extra places are cut to what is left, here 50. Of the 60 words
// appended, the last 10 are dropped without disturbing the list.
TEST_F(WordFileTest, ListNeverGrowsPastWhatTheCountFieldHolds) {
  LoadList(ManyWords(words::kMaxWords - 50));
  EXPECT_EQ(words::AddRoom(), 50);
  for (const std::string& w : Sequence("ZZ", 60)) words::AppendWord(w);
  EXPECT_EQ(words::AddedCount(), 50);
  words::SaveWordList();
  EXPECT_EQ(words::WordCount(), words::kMaxWords);
  EXPECT_EQ(words::AddRoom(), 0);
  words::LoadWordList();
  EXPECT_EQ(words::WordCount(), words::kMaxWords);
}

// The link must survive as a link, with the new list and the old permissions on the file it points
// to. Replacing the name itself would leave a plain file here and the real list unchanged.
TEST_F(WordFileTest, SaveThroughASymbolicLinkReplacesItsTargetAndKeepsPermissions) {
  fs::create_directory("real");
  WriteFile("real/list.zor", words::EncodeList(WordsOf({"ABACK"})));
  fs::permissions("real/list.zor", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real/list.zor", "ZWORDS.ZOR");
  words::LoadWordList();
  words::AppendWord("BLAME");
  words::SaveWordList();
  EXPECT_TRUE(fs::is_symlink("ZWORDS.ZOR"));
  EXPECT_EQ(ReadFile("real/list.zor"), words::EncodeList(WordsOf({"ABACK", "BLAME"})));
  EXPECT_EQ(fs::status("real/list.zor").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// An access control list in the system's binary form: a version, then for
// each entry its tag, permissions and id (the owner, user 65534, the group,
// the mask and the others, with these permissions).
std::vector<unsigned char> AccessList(unsigned owner, unsigned user, unsigned group, unsigned mask, unsigned others) {
  std::vector<unsigned char> acl = {2, 0, 0, 0};
  // Writes one entry of 8 bytes: tag and permissions as 16-bit numbers and the id as 32 bits, all
  // low byte first. Five entries after the 4-byte version make 44 bytes.
  const auto entry = [&](unsigned tag, unsigned perm, std::uint32_t id) {
    for (const unsigned v : {tag & 0xFF, tag >> 8, perm, 0u}) acl.push_back(static_cast<unsigned char>(v));
    for (int i = 0; i < 4; ++i) acl.push_back(static_cast<unsigned char>(id >> (8 * i)));
  };
  // Id for entries that name nobody in particular; only the named user carries a real one. The
  // entries below must stay in ascending tag order, or the system rejects the list.
  constexpr std::uint32_t kNoId = 0xFFFFFFFF;
  entry(0x01, owner, kNoId);
  entry(0x02, user, 65534);
  entry(0x04, group, kNoId);
  entry(0x10, mask, kNoId);
  entry(0x20, others, kNoId);
  return acl;
}

constexpr const char* kAcl = "system.posix_acl_access";

// The access control list of `path`, empty for none.
std::vector<unsigned char> AccessListOf(const char* path) {
  std::vector<unsigned char> now(256);
  // Any failure of the call, not just a missing list, comes back as an empty vector. The buffer is
  // ample for the 44 bytes used here.
  const ssize_t n = getxattr(path, kAcl, now.data(), now.size());
  now.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return now;
}

// A save keeps the list's access control list as it was: one shared that way
// (another user may write it too) stays, so the others can go on saving and
// the group gets no more than it had; a list with none gets none, also where
// the folder gives its new files one (a default list), so the user it names
// gets no way in that the old list did not give.
TEST_F(WordFileTest, SaveKeepsTheListsAccessControlListAsItWas) {
  // Permissions are octal digits: the named user may read and write (6), the group only read (4),
  // and the mask is 6.
  const std::vector<unsigned char> shared = AccessList(6, 6, 4, 6, 4);
  struct Case {
    const char* what;
    const char* on;    // where an access control list is set before the save
    const char* name;  // which one
    std::vector<unsigned char> set;
    std::vector<unsigned char> after;  // the list's after the save
  };
  const Case cases[] = {
      {"a list shared through its access control list", "ZWORDS.ZOR", kAcl, shared, shared},
      {"a list without one, in a folder with a default one",
       ".",
       "system.posix_acl_default",
       AccessList(6, 6, 6, 6, 0),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh file, so the second case does not inherit the list set in the first. It is also
    // written before the folder gets its default list, which applies only to files created later.
    fs::remove("ZWORDS.ZOR");
    WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK"})));
    fs::permissions("ZWORDS.ZOR",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write);
    if (setxattr(c.on, c.name, c.set.data(), c.set.size(), 0) != 0)
      GTEST_SKIP() << "no access control lists here: " << strerror(errno);
    // Read after the list is set, because that changes the mode: its group digit then shows the
    // mask, 6, although the group itself has 4. Keeping just the mode and losing the list would
    // therefore let the group write.
    const auto mode = fs::status("ZWORDS.ZOR").permissions();
    words::LoadWordList();
    words::AppendWord("BLAME");
    words::SaveWordList();
    EXPECT_EQ(ReadFile("ZWORDS.ZOR"), words::EncodeList(WordsOf({"ABACK", "BLAME"})));
    EXPECT_EQ(AccessListOf("ZWORDS.ZOR"), c.after) << "the save changed who may use the list";
    EXPECT_EQ(fs::status("ZWORDS.ZOR").permissions(), mode);
  }
}

// Save failures run in a child process, which may drop root rights (so that
// permissions apply) or limit the file size (a full disk, as the game sees it
// with SIGXFSZ ignored). The child says in words what went wrong.
enum class Failure { kReadOnlyFile, kReadOnlyFolderAndFile, kDiskFull };

// Returns an empty string when everything went as expected, otherwise the first thing that did
// not.
std::string SaveInChild(Failure failure, const std::string& expected) {
  return InChild([&]() -> std::string {
    if (!DropRoot()) return "cannot drop root rights";
    if (failure == Failure::kDiskFull) {
      // Ignoring the signal turns a write past the limit into an error code; by default it would
      // kill the child before any message.
      signal(SIGXFSZ, SIG_IGN);
      // The old list of 10 words is 2 + 3 + 30 = 35 bytes and fits in 64; with the 30 added words
      // it needs 128, so the save must fail partway.
      rlimit limit{64, 64};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "cannot limit the file size";
    }
    console::Reset();
    words::LoadWordList();
    for (const std::string& w : Sequence("PA", 30)) words::AppendWord(w);
    // If the message took one of the keys queued ahead of the pause as its answer, later ones
    // would be left over and the KeysLeft check below would fail.
    console::QueueKeys({"typed before", console::kPause, "x"});
    words::SaveWordList();
    if (!words::ListChanged()) return "the list is no longer marked changed after a failed save";
    if (Row(3) != expected) return "the message reads \"" + Row(3) + "\", not \"" + expected + "\"";
    if (console::KeysLeft()) return "the message did not wait for a key";
    // Starts over with a new console so that the first message cannot pass for the second.
    console::Reset();
    console::QueueKeys({console::kPause, "y"});
    words::SaveWordList();  // the list is still marked changed, so this tries again
    if (Row(3) != expected) return "the second try reads \"" + Row(3) + "\"";
    return {};
  });
}

// Replacing a file by renaming needs only a writable folder, so the first case, a read-only file
// in a folder open to all, checks that the file's own permissions are respected too.
TEST_F(WordFileTest, FailedSaveKeepsTheOldFileAndSaysSo) {
  struct Case {
    const char* what;
    Failure failure;
    const char* message;
  } cases[] = {
      {"read-only file", Failure::kReadOnlyFile, "Could not save ZWORDS.ZOR: permission denied. Press a key."},
      {"read-only folder and file", Failure::kReadOnlyFolderAndFile,
       "Could not save ZWORDS.ZOR: permission denied. Press a key."},
      {"full disk", Failure::kDiskFull, "Could not save ZWORDS.ZOR: file size limit reached. Press a key."},
  };
  // The child may run as nobody; it must reach the test folder.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  for (const Case& c : cases) {
    const fs::path sub = dir.path() / c.what;
    fs::create_directory(sub);
    // The list's name has no folder, so both this process and the child find the file through the
    // current folder.
    fs::current_path(sub);
    WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf(Sequence("AB", 10))));
    const auto before = ReadFile("ZWORDS.ZOR");
    const auto all = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;
    const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(sub, all);
    fs::permissions("ZWORDS.ZOR", c.failure == Failure::kDiskFull ? all : readable);
    // The folder loses its write permission but keeps execute, without which the child could not
    // reach the file and would fail for another reason.
    if (c.failure == Failure::kReadOnlyFolderAndFile)
      fs::permissions(sub, readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    EXPECT_EQ(SaveInChild(c.failure, c.message), "") << c.what;
    // Gives back write permission on the folder, which removing its contents later depends on.
    fs::permissions(sub, all);
    EXPECT_EQ(ReadFile("ZWORDS.ZOR"), before) << c.what;
    int files = 0;
    for (const auto& e : fs::directory_iterator(sub)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << c.what << ": a temporary file was left";
    fs::current_path(dir.path());
  }
}

// Runs over the list's own three codes and the system error numbers 1 to 133, so that a long
// system text cannot push the request for a key off the line.
TEST(SaveFailureMessage, FitsTheLineWholeForEveryError) {
  std::vector<int> errors = {words::kNotRegularFile, words::kListFull, words::kListLocked};
  for (int e = 1; e < 134; ++e) errors.push_back(e);
  for (int e : errors) {
    const std::string reason = words::Reason(e);
    const std::string line = "Could not save ZWORDS.ZOR: " + reason + ". Press a key.";
    EXPECT_LE(reason.size(), static_cast<std::size_t>(words::kMaxReasonLength)) << e << ": " << reason;
    EXPECT_LT(line.size(), static_cast<std::size_t>(console::kCols)) << line;
    // Stops here on an empty reason, since the checks below read its first and last characters.
    ASSERT_FALSE(reason.empty()) << e;
    // The reason stands in the middle of a sentence, after a colon. The cast is needed because
    // isupper is undefined for negative char values.
    EXPECT_FALSE(std::isupper(static_cast<unsigned char>(reason[0]))) << reason;
    EXPECT_NE(reason.back(), ' ') << reason;
  }
  EXPECT_EQ(words::Reason(EROFS), "read-only file system");
  EXPECT_EQ(words::Reason(ENOSPC), "no space left on the disk");
  EXPECT_EQ(words::Reason(EACCES), "permission denied");
}
