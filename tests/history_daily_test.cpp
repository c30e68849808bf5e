// SPDX-License-Identifier: MIT
// The day's game and the history around it: a history reached through links
// rotates as one file, a day's game stopped by a signal or a kill keeps its
// guesses and its place in the order played, and the day's lock is one no
// other user can hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "console/console.h"
#include "history/history.h"
#include "install/install.h"
#include "play/play.h"
#include "play_screen.h"
#include "safefile/errors.h"
#include "screen.h"
#include "words_fixture.h"
#include "workdir.h"

using namespace testing_keys;
using history::Clue;
using history::Game;
using history::Mode;
using history::Outcome;

namespace {

namespace fs = std::filesystem;

std::string Text(const std::string& path) {
  const auto bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

void Append(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

Game Daily(Outcome outcome, std::vector<Clue> clues, const std::string& time = "2026-12-20T10:00:00Z") {
  Game g;
  g.time = time;
  g.secret = "PLANT";
  g.outcome = outcome;
  g.clues = std::move(clues);
  g.mode = Mode::Daily;
  g.day = g.time.substr(0, 10);
  g.points = history::PointsOf(g);
  return g;
}

// A series game won with one guess at minute `n` (0 to 59) of an hour.
Game SeriesWon(int n) {
  Game g;
  g.time = "2026-12-20T11:" + std::string(n % 60 < 10 ? "0" : "") + std::to_string(n % 60) + ":00Z";
  g.secret = "PLANT";
  g.outcome = Outcome::Won;
  g.clues = {{"PLANT", 5}};
  g.points = history::PointsOf(g);
  return g;
}

// A history just past the rotation size at `path`, of series games won.
int FillPastTheLimit(const std::string& path) {
  std::string text = std::string(history::kHeader) + "\n";
  int games = 0;
  while (static_cast<std::int64_t>(text.size()) <= history::kRotateBytes) {
    text += history::FormatLine(SeriesWon(games % 60));
    ++games;
  }
  Append(path, text);
  return games;
}

}  // namespace

// Two folders share one history through a symbolic link, and one through a
// hard link: whichever folder's game passes the limit, the history stays one
// (every folder reads every game), and the day's game played from one folder
// is played in the other.
TEST(HistoryLinks, ALinkedHistoryRotatesAsOneFile) {
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "a hard link" : "a symbolic link");
    TempWorkDir dir;
    ASSERT_EQ(mkdir("shared", 0700), 0);
    ASSERT_EQ(mkdir("other", 0700), 0);
    const int games = FillPastTheLimit("shared/ZHISTORY.TSV");
    if (hard)
      ASSERT_EQ(link("shared/ZHISTORY.TSV", "other/ZHISTORY.TSV"), 0);
    else
      ASSERT_EQ(symlink("../shared/ZHISTORY.TSV", "other/ZHISTORY.TSV"), 0);
    const Game start = Daily(Outcome::Started, {});
    ASSERT_EQ(history::AppendGame("other/ZHISTORY.TSV", start), 0);
    struct stat st {};
    ASSERT_EQ(lstat("other/ZHISTORY.TSV", &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), !hard);  // the link stays a link
    EXPECT_FALSE(fs::exists("other/ZHISTORY.1.TSV"));
    EXPECT_EQ(fs::exists("shared/ZHISTORY.1.TSV"), !hard);  // a hard-linked file grows: no name is left behind
    ASSERT_EQ(history::AppendGame("shared/ZHISTORY.TSV", SeriesWon(1)), 0);
    for (const char* folder : {"shared", "other"}) {
      SCOPED_TRACE(folder);
      const std::string path = std::string(folder) + "/ZHISTORY.TSV";
      history::Scan scan;
      const auto played = history::DailyIn(path, "2026-12-20", scan);
      ASSERT_TRUE(played);
      EXPECT_TRUE(played->unfinished);
      EXPECT_EQ(history::ReadHistory(path).games.size(), static_cast<std::size_t>(games + 2));
    }
  }
}

// Lines as the day's game writes them, and as older versions wrote them,
// read back as games in the order played: an unsettled day's game counts
// where its last line is, so the streaks after it are right.
TEST(HistoryOrder, ADaysGameCountsWhereItWasPlayed) {
  const Game start = Daily(Outcome::Started, {});
  const Game one = Daily(Outcome::Playing, {{"CRANE", 2}});
  const Game two = Daily(Outcome::Playing, {{"CRANE", 2}, {"MOIST", 1}});
  const Game lost = Daily(Outcome::GaveUp, {{"CRANE", 2}, {"MOIST", 1}});
  const Game next = Daily(Outcome::Started, {}, "2026-12-21T10:00:00Z");
  struct Case {
    const char* what;
    std::vector<Game> lines;
    std::string order;  // D the day's game (u: unfinished), S a series game
    int clues;          // of the day's game read back
    int streak, longest;
  };
  const Game s = SeriesWon(1);
  const std::vector<Case> cases = {
      {"killed, then series games", {start, one, two, s, s, s}, "uSSS", 2, 3, 3},
      {"killed, then another day's", {start, one, s, next}, "uSu", 1, 0, 1},
      {"series meanwhile, then given up", {start, s, one, s, lost, s}, "SSDS", 2, 1, 2},
      {"an older version's start and end", {start, s, lost}, "SD", 2, 0, 1},
      {"an older version's start, killed", {start, s, s}, "uSS", 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = std::string(history::kHeader) + "\n";
    for (const Game& g : c.lines) text += history::FormatLine(g);
    history::GamesRead read;
    history::ParseText(text, read);
    EXPECT_EQ(read.malformed, 0);
    std::string order;
    for (const Game& g : read.games) {
      order += g.mode == Mode::Series ? 'S' : g.unfinished ? 'u' : 'D';
      if (g.mode == Mode::Daily && g.time == start.time) { EXPECT_EQ(static_cast<int>(g.clues.size()), c.clues); }
    }
    EXPECT_EQ(order, c.order);
    const history::Stats stats = history::Compute(read, history::DayNumber("2026-12-21"));
    EXPECT_EQ(stats.streak, c.streak);
    EXPECT_EQ(stats.longestStreak, c.longest);
  }
}

// A day's game left open behind more games than are held back counts as it
// stood, once: a late end of it is not counted again.
TEST(HistoryOrder, ADaysGameOpenBehindTooManyGamesCountsOnce) {
  std::string text;
  text += history::FormatLine(Daily(Outcome::Playing, {{"CRANE", 2}}));
  const int many = static_cast<int>(history::Pairing::kMostHeldBack) + 10;
  for (int i = 0; i < many; ++i) text += history::FormatLine(SeriesWon(i % 60));
  text += history::FormatLine(Daily(Outcome::Won, {{"CRANE", 2}, {"PLANT", 5}}));
  history::GamesRead read;
  history::ParseText(text, read);
  ASSERT_EQ(read.games.size(), static_cast<std::size_t>(many + 1));
  EXPECT_TRUE(read.games.front().unfinished);
}

// What a playing line must be: a day's game, with a guess at least, not
// ended by its guesses.
TEST(HistoryOrder, APlayingLineIsADaysGameStillOpen) {
  const std::string open = history::FormatLine(Daily(Outcome::Playing, {{"CRANE", 2}}));
  EXPECT_TRUE(history::ParseLine(open.substr(0, open.size() - 1)));
  Game series = Daily(Outcome::Playing, {{"CRANE", 2}});
  series.mode = Mode::Series;
  series.day.clear();
  const std::vector<Game> refused = {Daily(Outcome::Playing, {}), Daily(Outcome::Playing, {{"PLANT", 5}}),
                                     Daily(Outcome::Playing, std::vector<Clue>(20, {"CRANE", 2})), series};
  for (const Game& g : refused) {
    const std::string line = history::FormatLine(g);
    EXPECT_FALSE(history::ParseLine(line.substr(0, line.size() - 1))) << line;
  }
}

namespace {

// Keys, then a signal: what the terminal driver does on Ctrl+C, a hang-up
// or SIGTERM.
struct SignalAfterKeys : console::Driver {
  std::vector<std::string> keys;
  int signal = SIGINT;
  std::string ReadKey(bool) override {
    if (keys.empty()) throw console::Interrupted{signal};
    std::string k = keys.front();
    keys.erase(keys.begin());
    return k;
  }
  void Bell() override {}
};

}  // namespace

class DailyStopTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    history::ForgetFailures();
  }
  void TearDown() override {
    console::SetDriver(nullptr);
    history::ForgetFailures();
    PlayTest::TearDown();
  }
};

// Ctrl+C, a hang-up or SIGTERM after two guesses: the day's game is given
// up with both; stopped before a guess, it leaves nothing.
TEST_F(DailyStopTest, ASignalGivesTheDaysGameUpWithItsGuesses) {
  for (const int signal : {SIGINT, SIGHUP, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    TempWorkDir each;
    for (const std::string& guesses : {std::string("HELLOCRANE"), std::string()}) {
      LoadList({"HELLO"});
      SignalAfterKeys driver;
      driver.signal = signal;
      for (std::size_t at = 0; at < guesses.size(); at += 5) {
        for (char c : guesses.substr(at, 5)) driver.keys.emplace_back(1, c);
        driver.keys.emplace_back("\r");
        if (at == 5) driver.keys.emplace_back("Y");  // CRANE goes into the list
      }
      console::SetDriver(&driver);
      bool stopped = false;
      try {
        play::PlayDailyGame("PLANT", "2026-12-20");
      } catch (const console::Interrupted& stop) { stopped = stop.signal == signal; }
      console::SetDriver(nullptr);
      EXPECT_TRUE(stopped);
      const history::GamesRead read = history::ReadHistory("ZHISTORY.TSV");
      ASSERT_EQ(read.games.size(), 1u) << Text("ZHISTORY.TSV");  // the stop before a guess adds nothing
      EXPECT_EQ(read.games[0].outcome, Outcome::GaveUp);
      EXPECT_FALSE(read.games[0].unfinished);
      ASSERT_EQ(read.games[0].clues.size(), 2u);
      EXPECT_EQ(read.games[0].clues[1].guess, "CRANE");
      EXPECT_EQ(read.games[0].points, 1 + 2);
      EXPECT_EQ(play::DailyResult().has_value(), !guesses.empty());
    }
  }
}

// Killed (the keys run out mid-game, as a SIGKILL stops it): every guess
// whose count showed is in the history, the day's game reads as lost with them.
TEST_F(DailyStopTest, AKillKeepsEveryGuessWhoseCountShowed) {
  Queue("HELLO", Enter, "CRANE", Enter, "Y", "MOI");
  EXPECT_TRUE(RunsOutOfKeys([] { play::PlayDailyGame("PLANT", "2026-12-20"); }));
  EXPECT_NE(Text("ZHISTORY.TSV").find("\tPLANT\tplaying\t2\t3\tdaily\tHELLO=1 CRANE=2\tday=2026-12-20\n"),
            std::string::npos)
      << Text("ZHISTORY.TSV");
  history::Scan scan;
  const auto found = history::DailyIn("ZHISTORY.TSV", "2026-12-20", scan);
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->unfinished);
  EXPECT_EQ(found->clues.size(), 2u);
  EXPECT_EQ(history::ShareText(*found, false),
            "Zorps, the day's word of 2026-12-20: not finished (counted as lost)\n2/20 guesses, 3 points\n12\n");
}

// The day's lock: a file of the player's own, 0600, which only the player
// can open; the history made for it is the player's alone too.
TEST(DailyLock, TheLockFileIsThePlayersAlone) {
  TempWorkDir dir;
  const mode_t old = umask(022);
  history::DailyLock lock;
  EXPECT_EQ(lock.Take("ZHISTORY.TSV", false), 0);
  umask(old);
  struct stat st {};
  ASSERT_EQ(stat(history::LockPath("ZHISTORY.TSV").c_str(), &st), 0);
  EXPECT_EQ(history::LockPath("ZHISTORY.TSV"), "ZHISTORY.LCK");
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(stat("ZHISTORY.TSV", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  history::DailyLock second;
  EXPECT_EQ(second.Take("ZHISTORY.TSV", false), history::kDailyBusy);
  EXPECT_EQ(second.Take("ZHISTORY.TSV", true), history::kDailyBusy);  // a look sees it held
}

// A lock file others could open or replace is refused, and says why.
TEST(DailyLock, ALockFileNotThePlayersAloneIsRefused) {
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"open to others",
       [] {
         Append("ZHISTORY.LCK", "");
         (void)chmod("ZHISTORY.LCK", 0644);
       },
       "can be opened by"},
      {"a link", [] { (void)!symlink("elsewhere", "ZHISTORY.LCK"); }, "symbolic link"},
      {"in a folder others may write", [] { (void)chmod(".", 0777); }, "folder can be written by others"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorkDir dir;
    c.plant();
    history::DailyLock lock;
    EXPECT_EQ(lock.Take("ZHISTORY.TSV", false), history::kForeign);
    EXPECT_NE(lock.Refusal().find(c.why), std::string::npos) << lock.Refusal();
    EXPECT_FALSE(fs::exists("elsewhere"));
  }
}

// A lock file that cannot be opened as one is the lock file's error, not the
// history's, so the message names the right file; the history's own errors
// stay the history's.
TEST(DailyLock, AnErrorOfTheLockFileIsToldAsItsOwn) {
  const struct {
    const char* what;
    std::function<void()> plant;
    int error;
    bool inLockFile;
  } cases[] = {
      {"a FIFO", [] { (void)mkfifo("ZHISTORY.LCK", 0600); }, safefile::kNotRegularFile, true},
      {"a folder", [] { (void)mkdir("ZHISTORY.LCK", 0700); }, safefile::kNotRegularFile, true},
      {"the history a folder", [] { (void)mkdir("ZHISTORY.TSV", 0700); }, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorkDir dir;
    c.plant();
    history::DailyLock lock;
    const int err = lock.Take("ZHISTORY.TSV", false);
    EXPECT_NE(err, 0);
    EXPECT_EQ(lock.InLockFile(), c.inLockFile);
    if (c.error != 0) { EXPECT_EQ(err, c.error) << history::ReasonText(err); }
  }
}

// Another user who may look into the player's folder holds every lock they
// can reach (the folder's, the history's, the day's), and a lock file of
// theirs is refused: neither makes the day's game busy.
TEST(DailyLock, NoOtherUserCanHoldTheDaysLock) {
  if (geteuid() != 0) GTEST_SKIP() << "a second user needs root to set up; not run";
  TempWorkDir dir;
  ASSERT_EQ(chmod(".", 0755), 0);
  {
    history::DailyLock mine;
    ASSERT_EQ(mine.Take("ZHISTORY.TSV", false), 0);
  }
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    if (!DropRoot()) _exit(1);
    int reached = 0;
    if (const int folder = open(".", O_RDONLY | O_DIRECTORY); folder >= 0 && flock(folder, LOCK_SH | LOCK_NB) == 0)
      ++reached;
    for (const char* file : {"ZHISTORY.TSV", "ZHISTORY.LCK"}) {
      const int fd = open(file, O_RDONLY);
      struct flock range {};
      range.l_type = F_RDLCK;
#ifdef F_OFD_SETLK
      constexpr int kSetLock = F_OFD_SETLK;
#else
      constexpr int kSetLock = F_SETLK;  // the record lock the game takes where there is no other
#endif
      if (fd >= 0 && (flock(fd, LOCK_SH | LOCK_NB) == 0 || fcntl(fd, kSetLock, &range) == 0)) reached += 10;
    }
    const char told = static_cast<char>('0' + reached);
    (void)!write(ready[1], &told, 1);
    pause();  // holds them until killed
    _exit(0);
  }
  (void)close(ready[1]);
  char told = 0;
  const bool heard = read(ready[0], &told, 1) == 1;
  (void)close(ready[0]);
  if (!heard) {
    (void)kill(other, SIGKILL);
    (void)waitpid(other, nullptr, 0);
  }
  ASSERT_TRUE(heard);
  EXPECT_EQ(told, '1');  // the folder, but neither file
  history::DailyLock lock;
  EXPECT_EQ(lock.Take("ZHISTORY.TSV", false), 0);
  (void)kill(other, SIGKILL);
  (void)waitpid(other, nullptr, 0);
  // A lock file of another user's: refused, not used.
  history::DailyLock theirs;
  ASSERT_EQ(unlink("ZHISTORY.LCK"), 0);
  Append("ZHISTORY.LCK", "");
  ASSERT_EQ(chown("ZHISTORY.LCK", 65534, 65534), 0);
  ASSERT_EQ(chmod("ZHISTORY.LCK", 0600), 0);
  EXPECT_EQ(theirs.Take("ZHISTORY.TSV", false), history::kForeign);
  EXPECT_EQ(theirs.Refusal(), "belongs to another user");
}

// The day's word and the list's upgrade find the bundled list in one place:
// the one the launcher names first, else the one the install put beside the
// game (here named relative to the test's own program).
TEST(BundledListPlace, TheLaunchersListFirstElseTheOneBesideTheGame) {
  TempWorkDir dir;
  const std::string beside = (fs::current_path() / "ZWORDS.ZOR").string();
  WriteFile("ZWORDS.ZOR", std::vector<unsigned char>{'0'});
  unsetenv(install::kBundledListVariable);
  EXPECT_EQ(install::NamedBundledList(), "");
  EXPECT_EQ(install::BundledListPath(beside.c_str()), beside);
  EXPECT_EQ(install::BundledListPath((fs::current_path() / "none.zor").c_str()), "");
  setenv(install::kBundledListVariable, "", 1);  // named empty: none named
  EXPECT_EQ(install::BundledListPath(beside.c_str()), beside);
  setenv(install::kBundledListVariable, "/usr/share/games/zorps/ZWORDS.ZOR", 1);
  EXPECT_EQ(install::NamedBundledList(), "/usr/share/games/zorps/ZWORDS.ZOR");
  EXPECT_EQ(install::BundledListPath(beside.c_str()), "/usr/share/games/zorps/ZWORDS.ZOR");
  unsetenv(install::kBundledListVariable);
}
