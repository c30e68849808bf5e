// SPDX-License-Identifier: MIT
// What the calls with a POSIX fallback must do whichever way they are built:
// the day's lock as another process sees it, and the game's own program
// found from its argv[0].
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "history/history.h"
#include "install/install.h"
#include "words_fixture.h"
#include "workdir.h"

namespace {

namespace fs = std::filesystem;

// What another game gets of the day's lock on ZHISTORY.TSV: a look (--share)
// and a game, as "look A, game B".
std::string OtherGameGets() {
  return InChild([] {
    history::DailyLock look;
    const int looked = look.Take("ZHISTORY.TSV", true);
    history::DailyLock game;
    const int played = game.Take("ZHISTORY.TSV", false);
    return "look " + std::to_string(looked) + ", game " + std::to_string(played);
  });
}

std::string Busy() {
  return "look " + std::to_string(history::kDailyBusy) + ", game " + std::to_string(history::kDailyBusy);
}

// A lock only this process could see, or one lost when the game opened and
// closed the lock file again, would let another game play the day's game at
// the same time.
TEST(DaysLockElsewhere, HeldWhateverTheGameHoldingItDoesMeanwhile) {
  struct Case {
    const char* what;
    std::function<void(history::DailyLock&)> meanwhile;
  };
  const std::vector<Case> cases = {
      {"nothing", [](history::DailyLock&) {}},
      {"a second lock refused",
       [](history::DailyLock&) {
         history::DailyLock second;
         EXPECT_EQ(second.Take("ZHISTORY.TSV", false), history::kDailyBusy);
       }},
      {"a look",
       [](history::DailyLock&) {
         history::DailyLock look;
         EXPECT_EQ(look.Take("ZHISTORY.TSV", true), history::kDailyBusy);
       }},
      {"the same lock taken again",
       [](history::DailyLock& mine) { EXPECT_EQ(mine.Take("ZHISTORY.TSV", false), history::kDailyBusy); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorkDir dir;
    {
      history::DailyLock mine;
      ASSERT_EQ(mine.Take("ZHISTORY.TSV", false), 0);
      c.meanwhile(mine);
      EXPECT_EQ(OtherGameGets(), Busy());
    }
    EXPECT_EQ(OtherGameGets(), "look 0, game 0");  // the game has ended: free
  }
}

// A lock handed on from one holder to another stays held until the last one ends.
TEST(DaysLockElsewhere, HandedOnItStaysHeldUntilItsLastHolderEnds) {
  TempWorkDir dir;
  std::optional<history::DailyLock> moved;
  {
    history::DailyLock mine;
    ASSERT_EQ(mine.Take("ZHISTORY.TSV", false), 0);
    moved.emplace(std::move(mine));
  }  // the one it was handed on from has ended
  EXPECT_EQ(OtherGameGets(), Busy());
  moved.reset();
  EXPECT_EQ(OtherGameGets(), "look 0, game 0");
}

// The program argv[0] names, as exec found it: through PATH for a bare name,
// from the current folder for a relative path, its links resolved.
TEST(ProgramFromArgv0, FoundAsTheShellFoundIt) {
  TempWorkDir dir;
  const std::string here = fs::current_path().string();
  fs::create_directories("bin");
  WriteFile("bin/prog", std::vector<unsigned char>{'#'});
  ASSERT_EQ(chmod("bin/prog", 0755), 0);
  WriteFile("bin/plain", std::vector<unsigned char>{'#'});  // not executable
  ASSERT_EQ(symlink("bin/prog", "link"), 0);
  const std::string prog = here + "/bin/prog";
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  struct Case {
    const char* argv0;
    std::string path;  // PATH
    std::string found;
  };
  const std::vector<Case> cases = {
      {prog.c_str(), "", prog},
      {"bin/prog", "", prog},
      {"./link", "", prog},
      {"prog", "/nowhere:" + here + "/bin", prog},
      {"prog", "/nowhere:", ""},  // an empty entry is the current folder, which has none
      {"bin", ".", ""},           // a folder is no program
      {"plain", here + "/bin", ""},
      {"missing", here + "/bin", ""},
      {"", here + "/bin", ""},
      {nullptr, here + "/bin", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.argv0 != nullptr ? c.argv0 : "(none)") + " with PATH=" + c.path);
    setenv("PATH", c.path.c_str(), 1);
    EXPECT_EQ(install::ProgramFromArgv0(c.argv0), c.found);
  }
  setenv("PATH", savedPath.c_str(), 1);
}

// Where the system does not name the program, the one noted at start finds
// the bundled list beside it.
TEST(ProgramFromArgv0, TheNotedProgramFindsTheListBesideIt) {
  if (ZORPS_HAVE_PROC_SELF_EXE) GTEST_SKIP() << "the system names the program itself here";
  TempWorkDir dir;
  fs::create_directories("bin");
  WriteFile("bin/prog", std::vector<unsigned char>{'#'});
  WriteFile("bin/ZWORDS.ZOR", std::vector<unsigned char>{'0'});
  unsetenv(install::kBundledListVariable);
  install::NoteProgram("bin/prog");
  EXPECT_EQ(install::BundledListPath(), (fs::current_path() / "bin/ZWORDS.ZOR").string());
  install::NoteProgram(nullptr);
  EXPECT_EQ(install::BundledListPath(), "");
}

}  // namespace
