// SPDX-License-Identifier: MIT
// The word list attacked: files that are not regular files, file-size limits,
// huge files, two programs sharing a list, a read-only folder, the leftovers
// of a killed save. Nothing may be lost, hang or be harmed.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include "console/console.h"
#include "main/program.h"
#include "screen.h"
#include "tool_run.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

namespace fs = std::filesystem;

namespace {

class WordAttackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Reset();
    words::SetFileName("ZWORDS.ZOR");
  }
  TempWorkDir dir;
};

// The words of the list file, as the game would load them.
std::vector<std::string> FileWords(const std::string& path = "ZWORDS.ZOR") {
  std::vector<std::string> out;
  for (const words::Word& w : words::ReadListFile(path).image.words) out.push_back(words::ToString(w));
  return out;
}

// Loads ZWORDS.ZOR as the game does; "" or what went wrong.
// The load fails with the two-line message and gives `reason` as what was wrong.
std::string LoadExpectingReadFailure(const std::string& reason = "not a regular file") {
  console::Reset();
  try {
    words::LoadWordList();
  } catch (const words::ReadFailure& failure) {
    if (Row(1) != "Error trying to read ZWORDS.ZOR file") return "the read failure shows \"" + Row(1) + "\"";
    if (failure.reason != reason) return "the read failure gives \"" + failure.reason + "\"";
    return {};
  }
  return "loaded " + std::to_string(words::WordCount()) + " words instead of failing";
}

// Another program that takes the lock of ZWORDS.ZOR (opened with `flags`,
// locked with `lock`), runs `whileHeld` on it and exits with what that
// returns. Returns its process id once it holds the lock, -1 when it failed.
template <typename WhileHeld>
pid_t StartLockHolder(int flags, int lock, WhileHeld whileHeld) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open("ZWORDS.ZOR", flags);
    if (fd < 0 || flock(fd, lock) != 0) _exit(1);
    (void)!write(ready[1], "x", 1);  // if lost, the parent's read fails the test
    _exit(whileHeld(fd));
  }
  close(ready[1]);
  char c;
  const bool holds = pid > 0 && read(ready[0], &c, 1) == 1;
  close(ready[0]);
  return holds ? pid : -1;
}

// Saves a changed list to ZWORDS.ZOR; "" when the save was refused with the
// message for `reason`, else what happened.
std::string SaveExpectingRefusal(const std::string& reason) {
  words::SetList(WordsOf({"ABACK"}));
  words::AppendWord("BLAME");
  console::Reset();
  console::QueueKeys({console::kPause, "x"});
  words::SaveWordList();
  const std::string expected = "Could not save ZWORDS.ZOR: " + reason + ". Press a key.";
  if (Row(3) != expected) return "the save shows \"" + Row(3) + "\"";
  if (!words::ListChanged()) return "the list is no longer marked changed";
  return {};
}

// Saves ABACK plus BLAME quietly while `signal` is caught without
// SA_RESTART, as the game catches SIGTERM and SIGCONT, and a second process
// runs `send` on this one; gives what the save said. Run it in a child.
std::string SaveWhileSignalled(int signal, void (*send)(pid_t)) {
  struct sigaction sa {};
  sa.sa_handler = [](int) {};
  sigaction(signal, &sa, nullptr);
  words::SetList(WordsOf({"ABACK"}));
  words::AppendWord("BLAME");
  const pid_t self = getpid();
  if (fork() == 0) {
    send(self);
    _exit(0);
  }
  return words::SaveWordListQuietly();
}

TEST_F(WordAttackTest, AFifoAsTheListIsAReadFailureAndASaveLeavesItAlone) {
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  fs::create_symlink("fifo", "ZWORDS.ZOR");
  EXPECT_EQ(InChild([] { return LoadExpectingReadFailure(); }, 5), "");
  EXPECT_EQ(InChild([] { return SaveExpectingRefusal("not a regular file"); }, 5), "");
  EXPECT_TRUE(fs::is_fifo("fifo"));
  fs::remove("ZWORDS.ZOR");
  ASSERT_EQ(mkfifo("ZWORDS.ZOR", 0644), 0);  // the FIFO itself, not a link to it
  EXPECT_EQ(InChild([] { return LoadExpectingReadFailure(); }, 5), "");
}

TEST_F(WordAttackTest, ALinkToADeviceIsNeverReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "making a device (mknod) needs root; not run";
  // A device of our own, the same as /dev/null, so a fault harms nothing outside the test.
  if (mknod("null", S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "mknod refused here: " << strerror(errno);
  fs::create_symlink("null", "ZWORDS.ZOR");
  EXPECT_EQ(InChild([] { return LoadExpectingReadFailure(); }, 5), "");
  EXPECT_EQ(InChild([] { return SaveExpectingRefusal("not a regular file"); }, 5), "");
  EXPECT_TRUE(fs::is_character_file("null"));
  EXPECT_TRUE(fs::is_symlink("ZWORDS.ZOR"));
  int files = 0;
  for (const auto& e : fs::directory_iterator(".")) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 0) << "a file was left beside the device";
}

// ZWORDS.ZOR -> lists/middle -> real.zor (relative to lists/): saves write
// lists/real.zor and keep both links, also when real.zor was deleted while
// the game ran (a link whose target is missing).
TEST_F(WordAttackTest, ASaveThroughLinksWritesTheirTargetAndKeepsTheLinksEvenWhenTheTargetIsGone) {
  fs::create_directory("lists");
  WriteFile("lists/real.zor", words::EncodeList(WordsOf({"ABACK"})));
  fs::create_symlink("real.zor", "lists/middle");
  fs::create_symlink("lists/middle", "ZWORDS.ZOR");
  ASSERT_EQ(words::LoadWordListQuietly(), "");
  words::AppendWord("BLAME");
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  EXPECT_EQ(FileWords("lists/real.zor"), (std::vector<std::string>{"ABACK", "BLAME"}));
  fs::remove("lists/real.zor");
  words::AppendWord("CRANE");
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  EXPECT_TRUE(fs::is_symlink("ZWORDS.ZOR")) << "the link was replaced by a file";
  EXPECT_TRUE(fs::is_symlink("lists/middle")) << "the link was replaced by a file";
  EXPECT_EQ(FileWords("lists/real.zor"), (std::vector<std::string>{"ABACK", "BLAME", "CRANE"}));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2)
      << "a file was left beside the links";
}

// --- Links another user planted ------------------------------------------

constexpr uid_t kOtherUser = 65534;  // the uid DropRoot turns to

// A sticky folder everyone may write ("shared", as /tmp is) in the test's
// folder, which everyone may enter, and a folder only root may enter
// ("private") holding a file of root's own. Needs root.
class PlantedLinkTest : public WordAttackTest {
 protected:
  void SetUp() override {
    WordAttackTest::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "a second user's link needs root to set up; not run";
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory("shared");
    fs::permissions("shared", fs::perms::all | fs::perms::sticky_bit);
    fs::create_directory("private");
    fs::permissions("private", fs::perms::owner_all);
    WriteFile("private/secret", secret);
    words::SetFileName("shared/ZWORDS.ZOR");
  }
  const std::vector<unsigned char> secret = {'r', 'o', 'o', 't', '\n'};
  const std::string privateDir = (dir.path() / "private").string();
};

// A symbolic link at `link` to `to`, owned by `owner`.
void LinkOwnedBy(const std::string& to, const std::string& link, uid_t owner) {
  fs::create_symlink(to, link);
  ASSERT_EQ(lchown(link.c_str(), owner, owner), 0) << strerror(errno);
}

// The other user, in a process of its own, swaps the list for a link to a file
// of root's while root's game sits in a menu: the save refuses to write
// through it, says why and keeps the list changed; root's file is untouched.
TEST_F(PlantedLinkTest, AListSwappedForALinkByAnotherUserIsNotWrittenThrough) {
  WriteFile("shared/ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK", "CRANE"})));
  ASSERT_EQ(chown("shared/ZWORDS.ZOR", kOtherUser, kOtherUser), 0);
  ASSERT_EQ(words::LoadWordListQuietly(), "");
  words::AppendWord("BLAME");
  const std::string target = privateDir + "/secret";
  EXPECT_EQ(InChild([&] {
              if (!DropRoot()) return std::string("cannot become the other user");
              if (unlink("shared/ZWORDS.ZOR") != 0 || symlink(target.c_str(), "shared/ZWORDS.ZOR") != 0)
                return std::string("cannot plant the link: ") + strerror(errno);
              return std::string();
            }),
            "");
  console::Reset();
  console::QueueKeys({console::kPause, "x"});
  words::SaveWordList();
  EXPECT_EQ(Row(3), "Could not save ZWORDS.ZOR: another user's link in a shared folder. Press a key.");
  EXPECT_TRUE(words::ListChanged());
  EXPECT_EQ(ReadFile("private/secret"), secret);
  EXPECT_TRUE(fs::is_symlink("shared/ZWORDS.ZOR"));
  // The game's next start does not read through it either.
  EXPECT_EQ(LoadExpectingReadFailure("another user's link in a shared folder"), "");
  EXPECT_EQ(ReadFile("private/secret"), secret);
}

// A link to a missing file in a root-only folder, planted before root starts:
// neither the load nor a save makes the file.
TEST_F(PlantedLinkTest, ADanglingLinkOfAnotherUserMakesNoFile) {
  const std::string made = privateDir + "/made.zor";
  EXPECT_EQ(InChild([&] {
              if (!DropRoot()) return std::string("cannot become the other user");
              if (symlink(made.c_str(), "shared/ZWORDS.ZOR") != 0) return std::string("cannot plant the link");
              return std::string();
            }),
            "");
  EXPECT_EQ(LoadExpectingReadFailure("another user's link in a shared folder"), "");
  EXPECT_FALSE(fs::exists(made)) << "the load made the link's target";
  words::SetList(WordsOf({"ABACK"}));
  words::AppendWord("BLAME");
  EXPECT_EQ(words::SaveWordListQuietly(), "Could not save ZWORDS.ZOR: another user's link in a shared folder");
  EXPECT_FALSE(fs::exists(made)) << "the save made the link's target";
}

// A link another user planted in the shared folder as a folder on the way to
// the list (where the player's own folder was, say) is not followed either:
// not for the list's own path, not for the target of the player's own link.
TEST_F(PlantedLinkTest, AFolderLinkOfAnotherUserOnTheWayIsNotFollowed) {
  LinkOwnedBy(privateDir, "shared/sub", kOtherUser);
  fs::create_symlink("shared/sub/secret", "mine-list-link");
  for (const std::string name : {"shared/sub/ZWORDS.ZOR", "mine-list-link"}) {
    SCOPED_TRACE(name);
    words::SetFileName(name);
    const std::string shown = fs::path(name).filename().string();
    EXPECT_EQ(words::LoadWordListQuietly(), "Could not read " + shown + ": another user's link in a shared folder");
    words::SetList(WordsOf({"ABACK"}));
    words::AppendWord("BLAME");
    EXPECT_EQ(words::SaveWordListQuietly(), "Could not save " + shown + ": another user's link in a shared folder");
    EXPECT_FALSE(fs::exists("private/ZWORDS.ZOR")) << "a file was made through the link";
    EXPECT_EQ(ReadFile("private/secret"), secret);
  }
}

// Every link the kernel's rule for sticky folders lets through is followed,
// by a load and a save, also one whose target is missing.
TEST_F(PlantedLinkTest, TheLinksTheRuleAllowsAreFollowed) {
  struct Case {
    const char* what;
    uid_t linkOwner;
    bool playerIsRoot;
    bool sticky;
    bool dangling;
    bool followed;
  };
  const Case cases[] = {
      {"root's own link", 0, true, true, false, true},
      {"the player's own link", kOtherUser, false, true, false, true},
      {"the player's own link to a missing file", kOtherUser, false, true, true, true},
      {"the folder owner's link", 0, false, true, false, true},
      {"another user's link in a folder that is not sticky", kOtherUser, true, false, false, true},
      {"another user's link", kOtherUser, true, true, false, false},
      {"another user's link to a missing file", 0, false, true, true, false},
  };
  fs::create_directory("lists");
  fs::permissions("lists", fs::perms::all);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("lists/real.zor");
    fs::remove_all("shared/ZWORDS.ZOR");
    fs::permissions("shared", fs::perms::all | (c.sticky ? fs::perms::sticky_bit : fs::perms::none));
    if (!c.dangling) {
      WriteFile("lists/real.zor", words::EncodeList(WordsOf({"ABACK"})));
      fs::permissions("lists/real.zor",
                      fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
    }
    // For the player who is not root, "another user" is root, the folder's owner too:
    // so that row makes the folder the other user's.
    const bool foreignToOther = !c.playerIsRoot && !c.followed;
    if (foreignToOther) { ASSERT_EQ(chown("shared", 1, 1), 0); }
    LinkOwnedBy((dir.path() / "lists/real.zor").string(), "shared/ZWORDS.ZOR", c.linkOwner);
    const std::string result = InChild([&] {
      if (!c.playerIsRoot && !DropRoot()) return std::string("cannot become the other user");
      std::string texts = words::LoadWordListQuietly();  // the load's, then the save's
      words::SetList(WordsOf({"ABACK"}));
      words::AppendWord("BLAME");
      texts += '|';
      texts += words::SaveWordListQuietly();
      return texts;
    });
    if (foreignToOther) { ASSERT_EQ(chown("shared", 0, 0), 0); }
    if (c.followed) {
      EXPECT_EQ(result, "|") << "the load and the save";
      EXPECT_EQ(FileWords("lists/real.zor"), (std::vector<std::string>{"ABACK", "BLAME"}));
      EXPECT_TRUE(fs::is_symlink("shared/ZWORDS.ZOR"));
    } else {
      EXPECT_EQ(result,
                "Could not read ZWORDS.ZOR: another user's link in a shared folder|"
                "Could not save ZWORDS.ZOR: another user's link in a shared folder");
      EXPECT_EQ(fs::exists("lists/real.zor"), !c.dangling);
      if (!c.dangling) { EXPECT_EQ(FileWords("lists/real.zor"), (std::vector<std::string>{"ABACK"})); }
    }
  }
}

// fs.protected_regular set to 1 for the life of the object (where it can be
// set: root, a writable /proc), as Debian's systemd sets it; put back after.
class ProtectedRegularFiles {
 public:
  ProtectedRegularFiles() {
    std::ifstream in(kPath);
    if (!std::getline(in, old_)) return;
    std::ofstream out(kPath);
    set_ = static_cast<bool>(out << "1\n" << std::flush);
  }
  ~ProtectedRegularFiles() {
    if (set_) std::ofstream(kPath) << old_ << "\n";
  }
  ProtectedRegularFiles(const ProtectedRegularFiles&) = delete;
  ProtectedRegularFiles& operator=(const ProtectedRegularFiles&) = delete;
  bool set() const { return set_; }

 private:
  static constexpr const char* kPath = "/proc/sys/fs/protected_regular";
  std::string old_;
  bool set_ = false;
};

// A list another user shares in the sticky folder (a file everyone may
// write) loads and saves, also where the kernel refuses O_CREAT on another
// user's file there; a missing list is still made.
TEST_F(PlantedLinkTest, AListSharedInAStickyFolderSavesWhereTheKernelProtectsItsFiles) {
  const ProtectedRegularFiles protect;
  if (!protect.set()) GTEST_SKIP() << "cannot set fs.protected_regular here; not run";
  WriteFile("shared/ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK"})));
  ASSERT_EQ(chown("shared/ZWORDS.ZOR", kOtherUser, kOtherUser), 0);
  fs::permissions("shared/ZWORDS.ZOR", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                           fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
  ASSERT_EQ(words::LoadWordListQuietly(), "");
  words::AppendWord("BLAME");
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  EXPECT_EQ(FileWords("shared/ZWORDS.ZOR"), (std::vector<std::string>{"ABACK", "BLAME"}));
  words::SetFileName("shared/NEW.ZOR");
  words::SetList(WordsOf({"ABACK"}));
  words::AppendWord("CRANE");
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  EXPECT_EQ(FileWords("shared/NEW.ZOR"), (std::vector<std::string>{"ABACK", "CRANE"}));
}

TEST_F(WordAttackTest, ALinkToAnEndlessDeviceIsAReadFailureNotAnEndlessRead) {
  fs::create_symlink("/dev/zero", "ZWORDS.ZOR");
  EXPECT_EQ(InChild([] { return LoadExpectingReadFailure(); }, 5), "");
  const words::ListFile file = words::ReadListFile("ZWORDS.ZOR");
  EXPECT_EQ(file.error, words::kNotRegularFile);
}

// The peak memory of a child that loads and saves the list, in megabytes.
long PeakMegabytesOfLoadAndSave(std::string& failure) {
  failure = InChild([] {
    words::LoadWordList();
    if (words::WordCount() != 3) return std::string("loaded ") + std::to_string(words::WordCount()) + " words";
    words::AppendWord("ZEBRA");
    std::string error = words::SaveWordListQuietly();
    if (!error.empty()) return error;
    return std::string();
  });
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss / 1024;
}

TEST_F(WordAttackTest, AGigabyteSparseFileLoadsAndSavesInBoundedMemory) {
  const long baseline = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
  }();
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK", "ACORN", "BLAME"})));
  constexpr off_t kGigabyte = off_t{1} << 30;
  ASSERT_EQ(truncate("ZWORDS.ZOR", kGigabyte), 0);
  std::string failure;
  const long peak = PeakMegabytesOfLoadAndSave(failure);
  EXPECT_EQ(failure, "");
  // The child starts as a copy of this process; reading or copying the file
  // whole would add a gigabyte or two.
  EXPECT_LT(peak, baseline + 200) << "megabytes at the peak of a load and a save";
  struct stat st {};
  ASSERT_EQ(stat("ZWORDS.ZOR", &st), 0);
  EXPECT_EQ(st.st_size, kGigabyte) << "the old bytes beyond the list stay";
  EXPECT_LT(st.st_blocks * 512, off_t{1} << 20) << "the hole was written out";
  EXPECT_EQ(FileWords(), (std::vector<std::string>{"ABACK", "ACORN", "BLAME", "ZEBRA"}));
}

TEST_F(WordAttackTest, AListIsReadNoFurtherThanItsCountCanNeed) {
  // One empty group for each word is read; a file that needs more is a read failure.
  const auto oneEmptyGroup = Bytes({1, 0, 0, 'X', 'X', 1, 'A', 'B', 'A', 'C', 'K'});
  EXPECT_EQ(oneEmptyGroup.size(), words::MaxListBytes(1));
  EXPECT_TRUE(words::ReadImage(oneEmptyGroup).ok);
  const auto twoEmptyGroups = Bytes({1, 0, 0, 'X', 'X', 0, 'Y', 'Y', 1, 'A', 'B', 'A', 'C', 'K'});
  const words::FileImage image = words::ReadImage(twoEmptyGroups);
  EXPECT_FALSE(image.ok);
  EXPECT_NE(image.error.find("more empty groups than words"), std::string::npos) << image.error;
  WriteFile("ZWORDS.ZOR", twoEmptyGroups);
  EXPECT_EQ(LoadExpectingReadFailure(image.error), "");
  EXPECT_LT(words::MaxListBytes(words::kMaxWords), std::size_t{300000});
}

TEST_F(WordAttackTest, AFileSizeLimitIsReportedLikeAFullDiskAndLeavesNoTemporaryFile) {
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf(Sequence("QU", 1000))));
  const auto before = ReadFile("ZWORDS.ZOR");
  ASSERT_GT(before.size(), 2048u);
  // The tool itself, so that what its main does with SIGXFSZ is what is tested.
  const std::string result = InChild([] {
    rlimit limit{2048, 2048};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("cannot limit the file size");
    const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("in.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || in < 0 || write(in, "ZEBRA\n", 6) != 6) return std::string("cannot set up the files");
    close(in);
    dup2(out, STDERR_FILENO);
    dup2(out, STDOUT_FILENO);
    execl(ZORPS_WORDS_TOOL, ZORPS_WORDS_TOOL, "import", "in.txt", static_cast<char*>(nullptr));
    return std::string("cannot run the tool: ") + strerror(errno);
  });
  EXPECT_EQ(result, "exit status 1 ");
  const auto said = ReadFile("out.txt");
  EXPECT_EQ(std::string(said.begin(), said.end()), "zorps-words: Could not save ZWORDS.ZOR: file size limit reached\n");
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), before);
  for (const auto& e : fs::directory_iterator(".")) EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

TEST_F(WordAttackTest, AnInterruptedWaitForTheLockGivesWay) {
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK"})));
  const int holder = open("ZWORDS.ZOR", O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);  // another program's save that never ends
  const std::string result = InChild([] {
    const std::string error = SaveWhileSignalled(SIGUSR1, [](pid_t game) {
      usleep(200000);
      kill(game, SIGUSR1);
    });
    if (error != "Could not save ZWORDS.ZOR: interrupted by a signal") return "the save gave \"" + error + "\"";
    return std::string();
  });
  EXPECT_EQ(result, "");
  close(holder);
  EXPECT_EQ(FileWords(), (std::vector<std::string>{"ABACK"}));
}

// Ctrl+Z and fg while a save waits for the lock: the game catches SIGCONT
// (to put the keypad back), without SA_RESTART, yet the player wants to go
// on, not out: the save goes on waiting and saves.
TEST_F(WordAttackTest, StoppingAndContinuingTheGameDuringASaveDoesNotFailIt) {
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK"})));
  // Another program's save, for a second.
  const pid_t holder = StartLockHolder(O_RDONLY, LOCK_EX, [](int) { return usleep(1000000); });
  ASSERT_GT(holder, 0);
  const std::string result = InChild([] {
    return SaveWhileSignalled(SIGCONT, [](pid_t game) {
      usleep(200000);
      kill(game, SIGSTOP);
      usleep(100000);
      kill(game, SIGCONT);
    });
  });
  EXPECT_EQ(result, "");
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(FileWords(), (std::vector<std::string>{"ABACK", "BLAME"}));
}

// Ctrl+Z itself sends SIGTSTP, which ncurses catches (to give the terminal
// back before the game stops): it too leaves the save waiting, and the game
// stops once the save is done.
TEST_F(WordAttackTest, CtrlZDuringASaveWaitsForTheSaveToEnd) {
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK"})));
  const pid_t holder = StartLockHolder(O_RDONLY, LOCK_EX, [](int) { return usleep(600000); });
  ASSERT_GT(holder, 0);
  const std::string result = InChild([] {
    static volatile sig_atomic_t stops = 0;
    struct sigaction sa {};
    sa.sa_handler = [](int) { stops = stops + 1; };
    sigaction(SIGTSTP, &sa, nullptr);
    std::string error = SaveWhileSignalled(SIGCONT, [](pid_t game) {
      usleep(200000);
      kill(game, SIGTSTP);
    });
    if (error.empty() && stops != 1) error = "SIGTSTP was handled " + std::to_string(stops) + " times";
    return error;
  });
  EXPECT_EQ(result, "");
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(FileWords(), (std::vector<std::string>{"ABACK", "BLAME"}));
}

// Another program stopped (Ctrl+Z, SIGSTOP) in the middle of its save holds
// the lock for good: a save says so after its wait instead of freezing the
// game, and keeps the list changed for the next save; a load is a read failure.
TEST_F(WordAttackTest, ALockHeldForGoodIsToldNotWaitedForEndlessly) {
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK"})));
  const int holder = open("ZWORDS.ZOR", O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  EXPECT_EQ(InChild([] { return SaveExpectingRefusal("another program holds the list"); }, 30), "");
  EXPECT_EQ(InChild([] { return LoadExpectingReadFailure("another program holds the list"); }, 30), "");
  close(holder);
  EXPECT_EQ(FileWords(), (std::vector<std::string>{"ABACK"}));
}

// A save that failed (here: a lock kept for 15 s by a stopped program) is
// tried again when the player quits, so the added word is not lost.
TEST_F(WordAttackTest, QuittingAfterAFailedSaveTriesTheSaveAgain) {
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK"})));
  // Shared, so the game's load goes through and only its saves wait.
  const pid_t holder = StartLockHolder(O_RDONLY, LOCK_SH, [](int) { return static_cast<int>(sleep(15)); });
  ASSERT_GT(holder, 0);
  // The word list menu, add ZEBRA, back to the main menu (the save fails
  // after its wait; a key), then quit.
  using namespace testing_keys;
  console::QueueKeys(Keys({"3", "2", "zebra", Enter, Enter, "3", Pause, "x", "4"}));
  shell::RunProgram();
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_EQ(FileWords(), (std::vector<std::string>{"ABACK", "ZEBRA"}));
}

// --- Two programs, one list ------------------------------------------------

// What a second game does while this one plays: load, change, save, in a child.
std::string OtherGame(const std::vector<std::string>& add, const std::vector<std::string>& remove) {
  return InChild([&] {
    console::Reset();
    words::LoadWordList();
    for (const std::string& w : add) words::AppendWord(w);
    for (int p = 1; p <= words::WordCount(); ++p)
      for (const std::string& r : remove)
        if (words::ToString(words::Entry(p)) == r) words::DeleteEntry(p);
    return words::SaveWordListQuietly();
  });
}

std::string ToolImport(const std::string& input) {
  return InChild([&] {
    const ToolRun run = Tool({"import", "-"}, input);
    return run.status == 0 ? std::string() : "import exit " + std::to_string(run.status) + ": " + run.err;
  });
}

void DeleteWord(const std::string& word) {
  for (int p = 1; p <= words::WordCount() + words::AddedCount(); ++p)
    if (words::ToString(words::Entry(p)) == word) words::DeleteEntry(p);
}

TEST_F(WordAttackTest, TwoGamesAndAnImportKeepEveryChangeOfEach) {
  LoadList({"ABACK", "ACORN", "BLAME", "CRANE", "DRAPE"});
  words::AppendWord("GAMEA");
  DeleteWord("BLAME");
  // Meanwhile a second game adds and deletes, and the tool imports.
  EXPECT_EQ(OtherGame({"GAMEB"}, {"CRANE"}), "");
  EXPECT_EQ(ToolImport("TOOLC\nTOOLD\n"), "");
  words::AppendWord("GAMEE");  // after the others saved
  DeleteWord("DRAPE");
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  const std::vector<std::string> expected = {"ABACK", "ACORN", "GAMEA", "GAMEB", "GAMEE", "TOOLC", "TOOLD"};
  EXPECT_EQ(FileWords(), expected);
  // This game's store now holds the merged list, and finds the others' words.
  EXPECT_EQ(StoredList(), expected);
  EXPECT_TRUE(words::IsKnownWord("TOOLC"));
  EXPECT_FALSE(words::ListChanged());
  // A later save of the other game does not bring back what this one deleted.
  EXPECT_EQ(OtherGame({"GAMEF"}, {}), "");
  EXPECT_EQ(FileWords(),
            (std::vector<std::string>{"ABACK", "ACORN", "GAMEA", "GAMEB", "GAMEE", "GAMEF", "TOOLC", "TOOLD"}));
}

TEST_F(WordAttackTest, ImportedWordsSurviveAMergeAndADeletionAmongThem) {
  LoadList({"ABACK", "BLAME"});
  for (const char* w : {"TOOLE", "TOOLC", "TOOLD"}) ASSERT_TRUE(words::ImportWord(words::MakeWord(w)));
  DeleteWord("TOOLD");  // imported, then deleted: the deletion is the last word on it
  EXPECT_EQ(OtherGame({"CRANE"}, {}), "");
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  EXPECT_EQ(FileWords(), (std::vector<std::string>{"ABACK", "BLAME", "CRANE", "TOOLC", "TOOLE"}));
}

TEST_F(WordAttackTest, AWordDeletedHereStaysDeletedAndOneReAddedElsewhereAfterOurSaveStays) {
  LoadList({"ABACK", "BLAME"});
  DeleteWord("BLAME");
  EXPECT_EQ(OtherGame({"CRANE"}, {}), "");
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  EXPECT_EQ(FileWords(), (std::vector<std::string>{"ABACK", "CRANE"}));
  // After our save the deletion is done with: another game may add the word again.
  EXPECT_EQ(OtherGame({"BLAME"}, {}), "");
  words::AppendWord("DRAPE");
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  EXPECT_EQ(FileWords(), (std::vector<std::string>{"ABACK", "BLAME", "CRANE", "DRAPE"}));
}

// A list may hold a word twice (one typed in again after a deleted word of its
// prefix hid it). Deleting one copy, or both, takes that many from a list
// another game saved meanwhile, as the plain save would.
TEST_F(WordAttackTest, AMergeDropsAsManyCopiesOfAWordAsWereDeleted) {
  struct Case {
    const char* name;
    std::vector<int> positions;  // deleted, in the list ABACK ABACK ABASE
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"one copy", {1}, {"ABACK", "ABASE", "CRANE"}},
      {"the other copy", {2}, {"ABACK", "ABASE", "CRANE"}},
      {"both copies", {1, 2}, {"ABASE", "CRANE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadList({"ABACK", "ABACK", "ABASE"});
    for (const int p : c.positions) words::DeleteEntry(p);
    ASSERT_EQ(OtherGame({"CRANE"}, {}), "");
    EXPECT_EQ(words::SaveWordListQuietly(), "");
    EXPECT_EQ(FileWords(), c.expected);
    EXPECT_EQ(StoredList(), c.expected);
  }
}

// The save drops the deleted entries that sort after every word; ZZZZZ, the
// last word a list can hold, is a word and must stay, whether the save writes
// this game's list alone or merges it with another program's save.
TEST_F(WordAttackTest, TheWordThatSortsLastSurvivesEverySave) {
  struct Case {
    const char* name;
    bool otherSavedMeanwhile;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"plain save", false, {"ABACK", "ZZZZY", "ZZZZZ"}},
      {"merged save", true, {"ABACK", "CRANE", "ZZZZY", "ZZZZZ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadList({"ABACK", "ZZZZY"});
    words::AppendWord("ZZZZZ");
    if (c.otherSavedMeanwhile) { ASSERT_EQ(OtherGame({"CRANE"}, {}), ""); }
    EXPECT_EQ(words::SaveWordListQuietly(), "");
    EXPECT_EQ(FileWords(), c.expected);
    EXPECT_EQ(StoredList(), c.expected);
    EXPECT_TRUE(words::IsKnownWord("ZZZZZ"));
  }
}

TEST_F(WordAttackTest, ASaveWaitsForTheLockAndMergesWhatTheHolderWrote) {
  LoadList({"ABACK"});
  words::AppendWord("BLAME");
  // Another program's save: holds the lock, rewrites the list in place, lets go.
  const pid_t pid = StartLockHolder(O_RDWR, LOCK_EX, [](int fd) {
    usleep(300000);
    const auto bytes = words::EncodeList(WordsOf({"ABACK", "CRANE"}));
    return pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) ? 0 : 2;
  });
  ASSERT_GT(pid, 0);
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lock holder failed";
  EXPECT_EQ(FileWords(), (std::vector<std::string>{"ABACK", "BLAME", "CRANE"}));
}

// Another program's save renames a new list over the one it locked, as the
// atomic replace does: the save that waited for that lock merges with the
// new list the path names, not with the old file it had opened.
TEST_F(WordAttackTest, ASaveWaitingWhileTheHolderRenamesANewListOverMergesWithTheNewOne) {
  LoadList({"ABACK"});
  words::AppendWord("BLAME");
  const pid_t pid = StartLockHolder(O_RDONLY, LOCK_EX, [](int) {
    usleep(300000);
    WriteFile("NEW.ZOR", words::EncodeList(WordsOf({"ABACK", "CRANE"})));
    return rename("NEW.ZOR", "ZWORDS.ZOR") == 0 ? 0 : 2;
  });
  ASSERT_GT(pid, 0);
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lock holder failed";
  EXPECT_EQ(FileWords(), (std::vector<std::string>{"ABACK", "BLAME", "CRANE"}));
}

// Another program adds more words than a game's room while this game plays:
// the merge keeps the room this game had (200 less the one it added), so its
// own words still go in and are saved.
TEST_F(WordAttackTest, AfterAMergeTheGameKeepsTheRoomItHad) {
  LoadList(Sequence("AB", 10));
  words::AppendWord("ZEBRA");
  std::string others;
  for (const std::string& w : Sequence("QU", 300)) others += w + "\n";
  EXPECT_EQ(ToolImport(others), "");
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  EXPECT_EQ(words::WordCount(), 311);
  EXPECT_EQ(words::AddRoom(), words::kSpareRoom - 1);
  const std::vector<std::string> ours = Sequence("ZO", words::kSpareRoom - 1);
  for (const std::string& w : ours) words::AppendWord(w);
  EXPECT_EQ(words::AddedCount(), words::kSpareRoom - 1) << "words the game could not add";
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  EXPECT_EQ(FileWords().size(), 311u + ours.size());
  EXPECT_EQ(FileWords().back(), ours.back());
  // Near the file's limit the room stops at 32,767 words in all.
  LoadList(ManyWords(32600));
  words::AppendWord("ZEBRA");
  EXPECT_EQ(OtherGame(Sequence("QU", 100), {}), "");
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  EXPECT_EQ(words::WordCount(), 32701);
  EXPECT_EQ(words::AddRoom(), words::kMaxWords - 32701);
}

TEST_F(WordAttackTest, WhenNobodyElseChangedTheListTheBytesAreThoseOfThePlainSave) {
  // Duplicates, a word above "ZZZZZ" and an old tail: all as the plain save treats them.
  std::vector<unsigned char> file = words::EncodeList(WordsOf({"ABACK", "ABACK", "BLAME", "CRANE"}));
  const std::vector<unsigned char> tail = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  file.insert(file.end(), tail.begin(), tail.end());
  WriteFile("ZWORDS.ZOR", file);
  console::Reset();
  words::LoadWordList();
  DeleteWord("CRANE");
  words::AppendWord("ACORN");
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  std::vector<unsigned char> expected = words::EncodeList(WordsOf({"ABACK", "ABACK", "ACORN", "BLAME"}));
  expected.insert(expected.end(), file.begin() + static_cast<long>(expected.size()), file.end());
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), expected);
}

// --- The folder -------------------------------------------------------------

TEST_F(WordAttackTest, AReadOnlyFolderWithAWritableListIsRewrittenInPlace) {
  std::vector<unsigned char> file = words::EncodeList(WordsOf(Sequence("AB", 20)));
  const std::vector<unsigned char> tail(40, 0xAA);
  file.insert(file.end(), tail.begin(), tail.end());
  fs::create_directory("ro");
  WriteFile("ro/ZWORDS.ZOR", file);
  const auto rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                  fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(dir.path(), rx | fs::perms::owner_write);
  fs::permissions("ro/ZWORDS.ZOR", fs::perms::all);
  fs::permissions("ro", rx);
  const struct stat before = [] {
    struct stat st {};
    stat("ro/ZWORDS.ZOR", &st);
    return st;
  }();
  const std::string result = InChild([] {
    if (!DropRoot()) return std::string("cannot drop root rights");
    if (access("ro", W_OK) == 0) return std::string("the folder is writable after all");
    // No home at all: the rewrite needs no other file or folder.
    unsetenv("HOME");
    unsetenv("XDG_STATE_HOME");
    words::SetFileName("ro/ZWORDS.ZOR");
    console::Reset();
    words::LoadWordList();
    DeleteWord("ABAAC");
    words::AppendWord("ZEBRA");
    console::Reset();
    words::SaveWordList();
    if (Row(3) != "") return "the save says \"" + Row(3) + "\"";
    if (words::ListChanged()) return std::string("the list is still marked changed");
    return std::string();
  });
  fs::permissions("ro", fs::perms::owner_all);
  EXPECT_EQ(result, "");
  std::vector<std::string> want = Sequence("AB", 20);
  want.erase(want.begin() + 2);  // ABAAC
  want.push_back("ZEBRA");
  std::vector<unsigned char> expected = words::EncodeList(WordsOf(want));
  expected.insert(expected.end(), file.begin() + static_cast<long>(expected.size()), file.end());
  EXPECT_EQ(ReadFile("ro/ZWORDS.ZOR"), expected);
  struct stat after {};
  stat("ro/ZWORDS.ZOR", &after);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the list was replaced, not rewritten";
  EXPECT_EQ(std::distance(fs::directory_iterator("ro"), fs::directory_iterator()), 1)
      << "a file was left beside the list";
}

// The list's inode, owner and mode.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st;
}

// A list with a second name (a hard link): a rename would leave the other
// name holding the old list; the save rewrites the one file in place.
TEST_F(WordAttackTest, AListWithAHardLinkStaysOneFile) {
  LoadList({"ABACK", "CRANE"});
  ASSERT_EQ(words::LoadWordListQuietly(), "");
  fs::create_hard_link("ZWORDS.ZOR", "other.zor");
  const struct stat before = StatOf("ZWORDS.ZOR");
  words::AppendWord("BLAME");
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  EXPECT_EQ(FileWords("other.zor"), (std::vector<std::string>{"ABACK", "BLAME", "CRANE"}));
  EXPECT_EQ(StatOf("ZWORDS.ZOR").st_ino, before.st_ino) << "the list was replaced: its other name kept the old list";
}

// A list another user shares with us (theirs, writable by all) in a folder
// we may write: the save keeps it theirs, with its mode, rather than making
// a copy of our own.
TEST_F(WordAttackTest, AListOfAnotherOwnerKeepsItsOwnerAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "a list of another owner needs root to set up; not run";
  LoadList({"ABACK", "CRANE"});
  fs::permissions(dir.path(), fs::perms::all);
  fs::permissions("ZWORDS.ZOR", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
  ASSERT_EQ(chown("ZWORDS.ZOR", 0, 0), 0);
  const struct stat before = StatOf("ZWORDS.ZOR");
  EXPECT_EQ(InChild([] {
              if (!DropRoot()) return std::string("cannot drop root rights");
              if (std::string e = words::LoadWordListQuietly(); !e.empty()) return e;
              words::AppendWord("BLAME");
              return words::SaveWordListQuietly();
            }),
            "");
  const struct stat after = StatOf("ZWORDS.ZOR");
  EXPECT_EQ(after.st_uid, 0u) << "the list changed owner";
  EXPECT_EQ(after.st_gid, 0u) << "the list changed group";
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  EXPECT_EQ(FileWords(), (std::vector<std::string>{"ABACK", "BLAME", "CRANE"}));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1) << "a temporary file was left";
}

// A list that is a file bind-mounted over ZWORDS.ZOR (as a container gets
// a single file of its host): nothing can be renamed over a mount point, so
// the save rewrites it in place.
TEST_F(WordAttackTest, AListThatIsAMountPointIsRewrittenInPlace) {
  WriteFile("host.zor", words::EncodeList(WordsOf({"ABACK", "CRANE"})));
  WriteFile("ZWORDS.ZOR", {});
  const std::string host = (dir.path() / "host.zor").string(), list = (dir.path() / "ZWORDS.ZOR").string();
  if (mount(host.c_str(), list.c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "cannot bind-mount a file here (needs root): " << strerror(errno) << "; not run";
  ASSERT_EQ(words::LoadWordListQuietly(), "");
  words::AppendWord("BLAME");
  const std::string error = words::SaveWordListQuietly();
  (void)umount2(list.c_str(), MNT_DETACH);  // before any check, so no mount outlives the test
  EXPECT_EQ(error, "");
  EXPECT_EQ(FileWords("host.zor"), (std::vector<std::string>{"ABACK", "BLAME", "CRANE"}));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2) << "a temporary file was left";
}

// --- A rewrite in place cut off ------------------------------------------

// The list an in-place rewrite starts from: AAAAB missing, so that the
// rewrite can make it longer (AAAAB added) or shorter (AAAAC deleted), each
// moving every group after it, so that a list half new and half old reads
// whole, as other words.
std::vector<std::string> OldList() {
  std::vector<std::string> list = ManyWords(1000);
  list.erase(list.begin() + 1);
  return list;
}
enum class Change { kLonger, kShorter };
std::vector<std::string> NewList(Change change) {
  std::vector<std::string> list = ManyWords(1000);
  list.erase(list.begin() + (change == Change::kShorter ? 1 : 2), list.begin() + (change == Change::kShorter ? 3 : 2));
  return list;
}
// The old file: the old list, and before the shorter rewrite bytes left
// from an older, longer list after it, which the rewrite keeps.
std::vector<unsigned char> OldFile(Change change) {
  std::vector<unsigned char> file = words::EncodeList(WordsOf(OldList()));
  if (change == Change::kShorter) file.insert(file.end(), 40, 0xAA);
  return file;
}
// The file the rewrite makes: the new list, then the old bytes beyond it.
std::vector<unsigned char> NewFile(Change change) {
  std::vector<unsigned char> file = words::EncodeList(WordsOf(NewList(change)));
  const std::vector<unsigned char> old = OldFile(change);
  if (old.size() > file.size()) file.insert(file.end(), old.begin() + static_cast<long>(file.size()), old.end());
  return file;
}

// How a list loads after a cut-off rewrite: "old", "new", "restored" (the old
// list put back, said on the screen), "finished" (the new list finished, said
// so), "refused" (the read failure), or "torn" with what it held.
std::string LoadOutcome(const std::string& path, Change change) {
  words::SetFileName(path);
  console::Reset();
  console::QueueKeys({console::kPause, "x"});  // for the notice of a list put right
  try {
    words::LoadWordList();
  } catch (const words::ReadFailure& failure) { return "refused: " + failure.reason; }
  const std::vector<std::string> got = StoredList();
  const words::Recovery done = words::LoadRecovery();
  const std::string said = Row(4);
  const bool back = said == "The last save of ZWORDS.ZOR was cut off: the list before it is back.";
  const bool finished = said == "The last save of ZWORDS.ZOR was cut off: it is finished now.";
  if ((done == words::Recovery::kOldBack) != back || (done == words::Recovery::kNewFinished) != finished)
    return "put right without saying so, or said so without it: \"" + said + "\"";
  if (got == OldList() && !finished) return back ? "restored" : "old";
  if (got == NewList(change) && !back) return finished ? "finished" : "new";
  return "torn: " + std::to_string(got.size()) + " words" + (back || finished ? ", said to be put right" : "");
}

// Where a list is rewritten in place: a folder that takes files, the list
// having a second name (a hard link), or a read-only folder (the list a hard
// link there too, a second name in the folder above).
enum class InPlace { kHardLink, kReadOnlyFolder };

// One who opens the list after a rewrite was cut off.
struct Opener {
  const char* who;
  bool writes;        // may write the list
  bool otherUser;     // another uid than the one that saved
  bool throughOther;  // through the list's other name
};

const char* FaultName(words::WriteFault fault) {
  switch (fault) {
    case words::WriteFault::kKill: return "SIGKILL";
    case words::WriteFault::kShortWrite: return "a short write";
    case words::WriteFault::kIoError: return "EIO";
    case words::WriteFault::kNoSpace: return "ENOSPC";
  }
  return "?";
}

// The writes, syncs and truncates of a rewrite in place, in order.
constexpr const char* kRewriteSteps[] = {"write the trailer past the end",
                                         "write the new list past the end",
                                         "flush",
                                         "write the mark",
                                         "flush",
                                         "write the body",
                                         "flush",
                                         "write the count",
                                         "flush",
                                         "cut to the length",
                                         "flush"};

// The rewrite of a list: set up as `where` says, loaded, changed, saved with
// `fault` at its `at`-th write, sync or truncate. Gives what the save said.
std::string CutOffRewrite(InPlace where, Change change, words::WriteFault fault, int at) {
  const bool readOnly = where == InPlace::kReadOnlyFolder;
  const std::string path = readOnly ? "ro/ZWORDS.ZOR" : "ZWORDS.ZOR";
  std::error_code ignored;  // the first time there is no folder
  fs::permissions("ro", fs::perms::owner_all, ignored);
  fs::remove_all("ro");
  fs::remove("ZWORDS.ZOR");
  fs::remove("other.zor");
  if (readOnly) fs::create_directory("ro");
  WriteFile(path, OldFile(change));
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
  fs::create_hard_link(path, "other.zor");
  if (readOnly)
    fs::permissions("ro",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
  return InChild([&] {
    if (readOnly && !DropRoot()) return std::string("cannot drop root rights");
    // No home and no state folder: the rewrite needs no other file or folder.
    unsetenv("HOME");
    unsetenv("XDG_STATE_HOME");
    words::SetFileName(path);
    if (std::string e = words::LoadWordListQuietly(); !e.empty()) return e;
    if (change == Change::kShorter)
      DeleteWord("AAAAC");
    else
      words::AppendWord("AAAAB");
    words::InjectWriteFault(at, fault);
    const std::string e = words::SaveWordListQuietly();
    words::InjectWriteFault(0, fault);
    return e.empty() ? std::string("saved") : e;
  });
}

// What the save says under `fault` at step `at` (1-based) of kRewriteSteps:
// a fault before the new list is whole and flushed past the end (the first
// three steps) puts the old list back, one after it finishes the new one.
std::string SaveSaid(words::WriteFault fault, int at) {
  const bool journal = at <= 3;
  switch (fault) {
    case words::WriteFault::kKill: return "killed by signal Killed";
    case words::WriteFault::kIoError:
      return journal ? "Could not save ZWORDS.ZOR: input/output error; the list is as it was" : "saved";
    case words::WriteFault::kNoSpace:
      return journal ? "Could not save ZWORDS.ZOR: no space left on the disk; the list is as it was" : "saved";
    case words::WriteFault::kShortWrite: break;
  }
  return "saved";
}

// What is wrong with what a save cut off by `fault` at step `at` (0: none
// taken) said, and with the file `cut` it left: one that was not killed put
// the file right before it answered. "" when nothing is.
std::string SaveLeft(Change change, words::WriteFault fault, int at, const std::string& saved,
                     const std::vector<unsigned char>& cut) {
  if (saved != (at == 0 ? "saved" : SaveSaid(fault, at))) return "the save said \"" + saved + "\"";
  const bool made = saved == "saved";
  if (fault == words::WriteFault::kKill || cut == (made ? NewFile(change) : OldFile(change))) return {};
  return "the save (\"" + saved + "\") left a file of " + std::to_string(cut.size()) + " bytes, not the " +
         (made ? "new" : "old") + " file";
}

// Cuts off a rewrite in place at each of its writes, syncs and truncates in
// turn, by `fault`; after each, every opener opens the list as it was left
// (put back before each): through its other name, as another user who may
// write it, as one who may not. Each must find the old list or the new one,
// and leave the file byte for byte the old one or the new one; one who may not
// write leaves it untouched and reads the list the others make of it. Gives
// "" or what went wrong; `table` gets a line per step.
std::string CutOffAtEveryStep(InPlace where, Change change, words::WriteFault fault, std::string& table,
                              std::set<std::string>& seen) {
  const bool root = geteuid() == 0, readOnly = where == InPlace::kReadOnlyFolder;
  const std::string path = readOnly ? "ro/ZWORDS.ZOR" : "ZWORDS.ZOR";
  std::vector<Opener> openers = {{"through its other name", true, false, true},
                                 {"by one who may not write it", false, root, false}};
  if (root) openers.insert(openers.begin() + 1, {"by another user", true, true, false});
  for (int at = 1; at <= 40; ++at) {
    const std::string saved = CutOffRewrite(where, change, fault, at);
    const bool past = at > static_cast<int>(std::size(kRewriteSteps));
    const std::vector<unsigned char> cut = ReadFile(path);
    if (std::string wrong = SaveLeft(change, fault, past ? 0 : at, saved, cut); !wrong.empty())
      return "step " + std::to_string(at) + ": " + wrong;
    std::string line =
        std::string(FaultName(fault)) + " at " + (past ? "no step (the save is done)" : kRewriteSteps[at - 1]) + ":";
    std::string writers;  // what those who may write found: "old" or "new"
    for (const Opener& o : openers) {
      WriteFile(path, cut);
      const auto mode = o.writes ? fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                       fs::perms::group_write | fs::perms::others_read | fs::perms::others_write
                                 : fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
      fs::permissions(path, mode);
      // The saver is root but in the read-only folder; another user is the other of the two.
      const bool drop = readOnly != o.otherUser || (!o.writes && root);
      const std::string outcome = InChild([&] {
        if (drop && !DropRoot()) return std::string("cannot drop root rights");
        unsetenv("HOME");
        unsetenv("XDG_STATE_HOME");
        return LoadOutcome(o.throughOther ? "other.zor" : path, change);
      });
      const std::vector<unsigned char> after = ReadFile(path);
      line.append(" ").append(o.who).append(", ").append(outcome).append(";");
      seen.insert(outcome);
      const bool old = outcome == "old" || outcome == "restored", now = outcome == "new" || outcome == "finished";
      if (!old && !now) return line;
      if (!o.writes) {
        if (after != cut) return line + " and changed the file";
        if (writers.empty() || writers != (old ? "old" : "new"))
          return line.append(" unlike the others (").append(writers) + ")";
        if (outcome != "old" && outcome != "new") return line + " and said the list was put right";
        continue;
      }
      if (after != (old ? OldFile(change) : NewFile(change)))
        return line + " and left a file of " + std::to_string(after.size()) + " bytes, not the " +
               (old ? "old" : "new") + " file byte for byte";
      if (!writers.empty() && writers != (old ? "old" : "new")) return line + " unlike the others";
      writers = old ? "old" : "new";
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    table += line + "\n";
    if (past) {
      if (writers != "new") return "a save that worked left: " + line;
      if (std::distance(fs::directory_iterator(readOnly ? "ro" : "."), fs::directory_iterator()) != (readOnly ? 1 : 2))
        return "a file was left beside the list";
      return {};
    }
  }
  return "the save never ended";
}

TEST_F(WordAttackTest, ARewriteInPlaceCutOffAtAnyStepLeavesTheOldListOrTheNewForEveryOpener) {
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  std::vector<InPlace> places = {InPlace::kHardLink};
  if (geteuid() == 0) places.push_back(InPlace::kReadOnlyFolder);  // a read-only folder binds no one but a user
  std::string table;
  std::set<std::string> seen;
  for (const InPlace where : places) {
    for (const Change change : {Change::kShorter, Change::kLonger}) {
      if (where == InPlace::kReadOnlyFolder && change == Change::kLonger) continue;  // the folder changes nothing there
      for (const words::WriteFault fault : {words::WriteFault::kKill, words::WriteFault::kShortWrite,
                                            words::WriteFault::kIoError, words::WriteFault::kNoSpace}) {
        SCOPED_TRACE(std::string(where == InPlace::kHardLink ? "a hard link" : "a read-only folder") +
                     (change == Change::kShorter ? ", shorter" : ", longer") + ", " + FaultName(fault));
        EXPECT_EQ(CutOffAtEveryStep(where, change, fault, table, seen), "") << table;
        if (where == InPlace::kHardLink && change == Change::kShorter) std::cout << table;
        table.clear();
      }
    }
  }
  // Both ways of putting a cut-off rewrite right were gone through.
  EXPECT_TRUE(seen.count("restored")) << "no cut-off rewrite put the old list back";
  EXPECT_TRUE(seen.count("finished")) << "no cut-off rewrite was finished";
}

// The trailer of a rewrite that another program's save has left behind it
// (one of an earlier version copies the bytes after its list) names a list
// that is no longer there: the list reads as saved and keeps that trailer.
TEST_F(WordAttackTest, ATrailerLeftBehindByAnotherSaveIsStaleAndLeftAlone) {
  ASSERT_EQ(CutOffRewrite(InPlace::kHardLink, Change::kShorter, words::WriteFault::kKill, 4),
            "killed by signal Killed");  // the new list carried, the front untouched
  std::vector<unsigned char> file = ReadFile("ZWORDS.ZOR");
  const std::vector<unsigned char> other = words::EncodeList(WordsOf({"ABACK", "BLAME"}));
  std::copy(other.begin(), other.end(), file.begin());  // as a save of an earlier version leaves it
  WriteFile("ZWORDS.ZOR", file);
  EXPECT_EQ(InChild([] { return LoadOutcome("ZWORDS.ZOR", Change::kShorter); }), "torn: 2 words");
  EXPECT_EQ(FileWords(), (std::vector<std::string>{"ABACK", "BLAME"}));
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), file) << "the stale trailer was acted on";
}

// A list marked by a rewrite that was cut off, with no journal to put it
// right with: a read failure, which names the file and the reason, never a
// torn list. A file beside it by the name a copy of the old list had in
// builds before 1.0.0 is no way back: both stay as they are.
TEST_F(WordAttackTest, AMarkedListWithoutItsJournalIsAReadFailureAndStaysAsItIs) {
  std::vector<unsigned char> bytes = words::EncodeList(WordsOf({"ABACK", "BLAME"}));
  bytes[0] = 0x00;
  bytes[1] = 0x80;
  WriteFile("ZWORDS.ZOR", bytes);
  const std::vector<unsigned char> beside = {'Z', 'O', 'R', 'P', 'S', 'O', 'L', 'D', 1, 2, 3};
  WriteFile(".ZWORDS.ZOR.before-rewrite", beside);
  EXPECT_EQ(LoadExpectingReadFailure("a save was cut off and no copy is left"), "");
  EXPECT_EQ(words::LoadWordListQuietly(), "Could not read ZWORDS.ZOR: a save was cut off and no copy is left");
  EXPECT_EQ(words::ReadListFile("ZWORDS.ZOR").image.error, "a save in place was cut off");
  EXPECT_EQ(ReadFile("ZWORDS.ZOR"), bytes);
  EXPECT_EQ(ReadFile(".ZWORDS.ZOR.before-rewrite"), beside);
}

TEST_F(WordAttackTest, ASaveRemovesTheTemporaryFilesKilledSavesLeft) {
  LoadList({"ABACK"});
  const std::vector<std::string> stale = {".ZWORDS.ZOR.saving.Ab12Cd", ".ZWORDS.ZOR.saving.zzzzzz"};
  // The player's own files, even where their names look like a temporary
  // file's: a backup, the launcher's copy (its name ends in a process id).
  const std::vector<std::string> kept = {".ZWORDS.ZOR.saving.short", ".OTHER.ZOR.saving.Ab12Cd",
                                         "ZWORDS.ZOR.saving.Ab12Cd", ".ZWORDS.ZOR.saving.Ab12Cd.x",
                                         ".ZWORDS.ZOR.backup",       ".ZWORDS.ZOR.123456"};
  for (const auto& name : stale) WriteFile(name, {1, 2, 3});
  for (const auto& name : kept) WriteFile(name, {1, 2, 3});
  fs::create_directory(".ZWORDS.ZOR.saving.dir123");  // not a file: left alone
  words::AppendWord("BLAME");
  EXPECT_EQ(words::SaveWordListQuietly(), "");
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(name)) << name;
  EXPECT_TRUE(fs::is_directory(".ZWORDS.ZOR.saving.dir123"));
  EXPECT_EQ(FileWords(), (std::vector<std::string>{"ABACK", "BLAME"}));
}

}  // namespace
