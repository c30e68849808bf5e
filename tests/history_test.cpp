// SPDX-License-Identifier: MIT
// The history file: its line format, appends by two games at once, damaged
// lines, rotation, the statistics, the day's word, and the game going on when
// the history cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <set>

#include "boxes/boxes.h"
#include "console/console.h"
#include "history/history.h"
#include "play/play.h"
#include "play_screen.h"
#include "screen.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

using namespace testing_keys;
using history::Clue;
using history::Game;
using history::Mode;
using history::Outcome;

namespace {

Game MakeGame(const std::string& time, const std::string& secret, Outcome outcome, std::vector<Clue> clues, int points,
              Mode mode = Mode::Series) {
  Game g;
  g.time = time;
  g.secret = secret;
  g.outcome = outcome;
  g.clues = std::move(clues);
  g.points = points;
  g.mode = mode;
  return g;
}

std::string Text(const std::string& path) {
  const auto bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

void Append(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// The time field of the n-th second of 2026: games told apart by their times.
std::string TimeOf(int n) {
  const std::time_t t = 1767225600 + n;  // 2026-01-01T00:00:00Z
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

const Game kWon =
    MakeGame("2026-12-21T01:49:05Z", "PLANT", Outcome::Won, {{"CRANE", 2}, {"MOIST", 1}, {"PLANT", 5}}, 93);

}  // namespace

TEST(HistoryFormat, LinesRoundTrip) {
  const Game cases[] = {
      kWon,
      MakeGame("2026-01-02T03:04:05Z", "HELLO", Outcome::GaveUp, {}, 0),
      MakeGame("2026-01-02T03:04:05Z", "HELLO", Outcome::GaveUp, {{"LEAST", 2}}, 2, Mode::Daily),
      MakeGame("1999-12-31T23:59:59Z", "ABACK", Outcome::Lost, std::vector<Clue>(20, {"ZZZZZ", 0}), 0),
  };
  for (const Game& g : cases) {
    const std::string line = history::FormatLine(g);
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 7) << line;
    const auto back = history::ParseLine(std::string_view(line).substr(0, line.size() - 1));
    ASSERT_TRUE(back) << line;
    EXPECT_EQ(history::FormatLine(*back), line);
  }
  EXPECT_EQ(history::FormatLine(kWon), "1\t2026-12-21T01:49:05Z\tPLANT\twon\t3\t93\tseries\tCRANE=2 MOIST=1 PLANT=5\n");
}

TEST(HistoryFormat, TheHintFieldAndLinesWrittenBeforeIt) {
  Game hinted = kWon;
  hinted.hinted = true;
  const std::string line = history::FormatLine(hinted);
  EXPECT_EQ(line, "1\t2026-12-21T01:49:05Z\tPLANT\twon\t3\t93\tseries\tCRANE=2 MOIST=1 PLANT=5\thint=yes\n");
  const auto back = history::ParseLine(std::string_view(line).substr(0, line.size() - 1));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->hinted);
  // A line of an older game, without the field, reads as played without a hint.
  const auto older = history::ParseLine("1\t2026-12-21T01:49:05Z\tPLANT\twon\t3\t93\tseries\tCRANE=2 MOIST=1 PLANT=5");
  ASSERT_TRUE(older);
  EXPECT_FALSE(older->hinted);
  for (const char* bad : {"\thint=no", "\thint=yes\thint=yes", "\thinted"})
    EXPECT_FALSE(history::ParseLine(
        std::string("1\t2026-12-21T01:49:05Z\tPLANT\twon\t3\t93\tseries\tCRANE=2 MOIST=1 PLANT=5") + bad))
        << bad;
  // The hinted wins are counted apart, in the text and in the JSON.
  history::GamesRead read;
  history::ParseText(std::string(history::kHeader) +
                         "\n1\t2026-12-20T01:49:05Z\tPLANT\twon\t3\t93\tseries\tCRANE=2 MOIST=1 PLANT=5\n" + line,
                     read);
  EXPECT_EQ(read.malformed, 0);
  ASSERT_EQ(read.games.size(), 2u);
  history::Tally tally;
  for (const Game& g : read.games) tally.Add(g);
  const history::Stats s = tally.Finish(history::Scan{}, 0);
  EXPECT_EQ(s.won, 2);
  EXPECT_EQ(s.wonWithHint, 1);
  EXPECT_NE(history::StatsText(s, 80, false, "H").find("Won             2 (100%)\n  with a hint   1\n"),
            std::string::npos);
  EXPECT_NE(history::StatsJson(s).find("\"won_with_hint\":1"), std::string::npos);
}

TEST(HistoryFormat, RefusesWhatIsNotAGame) {
  const std::string good = "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t97\tseries\tCRANE=2 PLANT=5";
  ASSERT_TRUE(history::ParseLine(good));
  const char* const bad[] = {
      "2\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t97\tseries\tCRANE=2 PLANT=5",     // another format
      "1\t2026-12-21 01:49:05\tPLANT\twon\t2\t97\tseries\tCRANE=2 PLANT=5",      // time
      "1\t2026-13-21T01:49:05Z\tPLANT\twon\t2\t97\tseries\tCRANE=2 PLANT=5",     // month
      "1\t2026-12-00T01:49:05Z\tPLANT\twon\t2\t97\tseries\tCRANE=2 PLANT=5",     // day
      "1\t2026-12-21T24:49:05Z\tPLANT\twon\t2\t97\tseries\tCRANE=2 PLANT=5",     // hour
      "1\t2026-12-21T01:60:05Z\tPLANT\twon\t2\t97\tseries\tCRANE=2 PLANT=5",     // minute
      "1\t2026-12-21T01:49:05Z\tplant\twon\t2\t97\tseries\tCRANE=2 PLANT=5",     // secret
      "1\t2026-12-21T01:49:05Z\tPLANT\twin\t2\t97\tseries\tCRANE=2 PLANT=5",     // outcome
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t3\t97\tseries\tCRANE=2 PLANT=5",     // guess count
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t-1\tseries\tCRANE=2 PLANT=5",     // points
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t97\tweekly\tCRANE=2 PLANT=5",     // mode
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t97\tseries\tCRANE=6 PLANT=5",     // count
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t97\tseries\tCRANE=4 PLANT=5",     // a count the secret does not give
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t97\tseries\tCRANE=2 CHANT=3",     // won, not on the secret
      "1\t2026-12-21T01:49:05Z\tPLANT\tlost\t2\t3\tseries\tCRANE=2 CHANT=3",     // lost before 20 guesses
      "1\t2026-12-21T01:49:05Z\tPLANT\tgave-up\t2\t2\tseries\tCRANE=2 PLANT=5",  // given up once found
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t97\tseries\tCRANE=2 PLANT=5\textra",
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t97\tseries",
      // Points the clues do not give: a hand edit, however plausible.
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t999\tseries\tCRANE=2 PLANT=5",
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t98\tseries\tCRANE=2 PLANT=5",
      "1\t2026-12-21T01:49:05Z\tPLANT\tgave-up\t1\t3\tseries\tCRANE=2",
      // A day field on a series game, twice, or not a date; a start that is not a day's game.
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t97\tseries\tCRANE=2 PLANT=5\tday=2026-12-21",
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t97\tdaily\tCRANE=2 PLANT=5\tday=2026-12-21\tday=2026-12-21",
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t97\tdaily\tCRANE=2 PLANT=5\tday=2026-13-21",
      "1\t2026-12-21T01:49:05Z\tPLANT\tstarted\t0\t0\tseries\t",
      "1\t2026-12-21T01:49:05Z\tPLANT\tstarted\t0\t0\tdaily\t",
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t97\tseries\tCRANE=2  PLANT=5",
      "",
  };
  for (const char* line : bad) EXPECT_FALSE(history::ParseLine(line)) << line;
  // Fields past the eighth: a day's game's calendar day, and names a later
  // version may add, left alone.
  EXPECT_TRUE(history::ParseLine(good + "\tnote=later"));
  const auto daily =
      history::ParseLine("1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t97\tdaily\tCRANE=2 PLANT=5\tday=2026-12-20");
  ASSERT_TRUE(daily);
  EXPECT_EQ(daily->Day(), "2026-12-20");
  EXPECT_EQ(history::FormatLine(*daily),
            "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t97\tdaily\tCRANE=2 PLANT=5\tday=2026-12-20\n");
  EXPECT_EQ(history::MostPoints(), 130);
}

TEST(HistoryFile, NewFileStartsWithTheHeaderAndAppendsOneLineAGame) {
  TempWorkDir dir;
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", kWon), 0);
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", kWon), 0);
  EXPECT_EQ(Text("ZHISTORY.TSV"),
            std::string(history::kHeader) + "\n" + history::FormatLine(kWon) + history::FormatLine(kWon));
  const history::GamesRead read = history::ReadHistory("ZHISTORY.TSV");
  EXPECT_EQ(read.games.size(), 2u);
  EXPECT_EQ(read.torn + read.malformed + read.error, 0);
}

TEST(HistoryFile, TwoWritersAtOnceInterleaveNothing) {
  TempWorkDir dir;
  constexpr int kEach = 300;
  const char* const secrets[2] = {"AAAAA", "BBBBB"};
  pid_t pids[2];
  for (int w = 0; w < 2; ++w) {
    std::fflush(nullptr);
    pids[w] = fork();
    ASSERT_GE(pids[w], 0);
    if (pids[w] == 0) {
      // Long lines, so that a write split in two would show.
      std::vector<Clue> clues(19, Clue{secrets[1 - w], 0});
      for (int i = 0; i < kEach; ++i)
        if (history::AppendGame("ZHISTORY.TSV", MakeGame(TimeOf(i), secrets[w], Outcome::GaveUp, clues, 0)) != 0)
          _exit(1);
      _exit(0);
    }
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const history::GamesRead read = history::ReadHistory("ZHISTORY.TSV");
  EXPECT_EQ(read.torn + read.malformed, 0);
  std::set<std::pair<std::string, std::string>> seen;
  for (const Game& g : read.games) seen.insert({g.secret, g.time});
  EXPECT_EQ(read.games.size(), 2u * kEach);
  EXPECT_EQ(seen.size(), 2u * kEach);
  const std::string text = Text("ZHISTORY.TSV");
  EXPECT_EQ(text.find(history::kHeader), 0u);
  EXPECT_EQ(text.find(history::kHeader, 1), std::string::npos);  // one header, though both started at once
}

TEST(HistoryFile, TornAndMalformedLinesAreSkippedAndCounted) {
  TempWorkDir dir;
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", kWon), 0);
  Append("ZHISTORY.TSV", "a line edited by hand\n");
  const std::string line = history::FormatLine(kWon);
  Append("ZHISTORY.TSV", line.substr(0, 20));  // a game killed in the middle of its write
  history::GamesRead read = history::ReadHistory("ZHISTORY.TSV");
  EXPECT_EQ(read.games.size(), 1u);
  EXPECT_EQ(read.malformed, 1);
  EXPECT_EQ(read.torn, 1);
  const history::Stats stats = history::Compute(read, 0);
  EXPECT_NE(history::StatsText(stats, 80, false, "H").find("Skipped 2 damaged lines (1 torn, 1 malformed)."),
            std::string::npos);
  // The next game ends the torn line first, so its own line stays whole.
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", kWon), 0);
  read = history::ReadHistory("ZHISTORY.TSV");
  EXPECT_EQ(read.games.size(), 2u);
  EXPECT_EQ(read.malformed, 2);
  EXPECT_EQ(read.torn, 0);
}

TEST(HistoryFile, AHistorySavedBackWithCarriageReturnsReadsWhole) {
  TempWorkDir dir;
  std::string line = history::FormatLine(kWon);
  line.insert(line.size() - 1, "\r");
  std::string twice = line;
  twice.insert(twice.size() - 1, "\r");  // two carriage returns: not one a spreadsheet adds
  Append("ZHISTORY.TSV", std::string(history::kHeader) + "\r\n" + line + line + twice);
  const history::GamesRead read = history::ReadHistory("ZHISTORY.TSV");
  EXPECT_EQ(read.games.size(), 2u);
  EXPECT_EQ(read.malformed, 1);
  EXPECT_EQ(read.torn, 0);
}

// The day's lock holds while its game runs whatever happens to the file: a
// second day's game is refused with the history moved aside by a rotation,
// or deleted, and plays again once the first has ended.
TEST(HistoryFile, TheDaysLockHoldsWhenTheHistoryIsMovedAsideOrDeleted) {
  for (const bool rotate : {true, false}) {
    SCOPED_TRACE(rotate ? "moved aside" : "deleted");
    TempWorkDir dir;
    {
      history::DailyLock first;
      ASSERT_EQ(first.Take("ZHISTORY.TSV", false), 0);
      history::DailyLock second;
      EXPECT_EQ(second.Take("ZHISTORY.TSV", false), history::kDailyBusy);
      if (rotate)
        ASSERT_EQ(rename("ZHISTORY.TSV", "ZHISTORY.1.TSV"), 0);
      else
        ASSERT_EQ(unlink("ZHISTORY.TSV"), 0);
      history::DailyLock third;
      EXPECT_EQ(third.Take("ZHISTORY.TSV", false), history::kDailyBusy);
      EXPECT_EQ(third.Take("ZHISTORY.TSV", true), history::kDailyBusy);  // --share sees the game running
    }
    history::DailyLock after;
    EXPECT_EQ(after.Take("ZHISTORY.TSV", false), 0);
  }
}

TEST(HistoryFile, RotationKeepsEveryGameOnce) {
  TempWorkDir dir;
  // A history just past the limit, each game told apart by its points.
  std::string text = std::string(history::kHeader) + "\n";
  int games = 0;
  while (static_cast<std::int64_t>(text.size()) <= history::kRotateBytes) {
    Game g = kWon;
    g.time = TimeOf(games++);
    text += history::FormatLine(g);
  }
  Append("ZHISTORY.TSV", text);
  const Game last = MakeGame("2027-01-01T00:00:00Z", "ZESTY", Outcome::GaveUp, {}, 0);
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", last), 0);
  EXPECT_EQ(Text("ZHISTORY.1.TSV"), text);  // moved whole, not rewritten
  EXPECT_EQ(Text("ZHISTORY.TSV"), std::string(history::kHeader) + "\n" + history::FormatLine(last));
  const history::GamesRead read = history::ReadHistory("ZHISTORY.TSV");
  ASSERT_EQ(read.games.size(), static_cast<std::size_t>(games + 1));
  EXPECT_EQ(read.malformed + read.torn, 0);
  std::set<std::string> seen;
  for (const Game& g : read.games) seen.insert(g.time);
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(games + 1));
  EXPECT_EQ(read.games.back().secret, "ZESTY");
  EXPECT_EQ(history::RotatedPath("ZHISTORY.TSV"), history::kRotatedName);
  EXPECT_EQ(history::RotatedPath("d/OTHER.TSV"), "d/OTHER.1.TSV");
}

// Writers that all wait for the lock of a history past the limit: the first
// moves it aside, and the others append to the new file, not to the one moved
// aside, nor move the new one over it.
TEST(HistoryFile, WritersMeetingARotationLoseNoGame) {
  TempWorkDir dir;
  std::string text = std::string(history::kHeader) + "\n";
  int games = 0;
  for (; static_cast<std::int64_t>(text.size()) <= history::kRotateBytes; ++games) text += history::FormatLine(kWon);
  Append("ZHISTORY.TSV", text);
  constexpr int kWriters = 8;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      (void)close(go[1]);
      char c = 0;
      (void)!read(go[0], &c, 1);  // all start at once, when the write end closes
      _exit(history::AppendGame("ZHISTORY.TSV", kWon) == 0 ? 0 : 1);
    }
    pids.push_back(pid);
  }
  (void)close(go[0]);
  (void)close(go[1]);
  for (const pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const history::GamesRead read = history::ReadHistory("ZHISTORY.TSV");
  EXPECT_EQ(read.games.size(), static_cast<std::size_t>(games + kWriters));
  EXPECT_EQ(read.torn + read.malformed, 0);
}

TEST(HistoryFile, WhatCannotHoldAHistoryIsToldAtOnce) {
  TempWorkDir dir;
  ASSERT_EQ(mkfifo("fifo", 0600), 0);  // nobody reads it: an open for writing would block or fail
  ASSERT_EQ(mkdir("folder", 0700), 0);
  ASSERT_EQ(symlink("/dev/full", "device"), 0);
  for (const char* path : {"fifo", "folder", "device"}) {
    EXPECT_EQ(history::AppendGame(path, kWon), words::kNotRegularFile) << path;
    EXPECT_EQ(history::ReadHistory(path).error, words::kNotRegularFile) << path;
  }
  EXPECT_EQ(history::AppendGame("missing/ZHISTORY.TSV", kWon), ENOENT);
  // A secret word from a list holding other bytes than letters (or an empty
  // list) would forge or split lines: nothing is written.
  Game forged = kWon;
  forged.secret = "PL\nNT";
  forged.clues.back().guess = forged.secret;
  EXPECT_NE(history::AppendGame("ZHISTORY.TSV", forged), 0);
  forged.secret = std::string(5, '\0');
  EXPECT_NE(history::AppendGame("ZHISTORY.TSV", forged), 0);
  EXPECT_EQ(history::ReadHistory("ZHISTORY.TSV").error, 0);  // no history yet: no games
  // The reasons speak of the history, not of the word list.
  for (int error : {EAGAIN, words::kNotRegularFile, ENOSPC})
    EXPECT_EQ(history::ReasonText(error).find("list"), std::string::npos) << history::ReasonText(error);
}

// Another program holds the history's lock when a signal comes: one after
// which the game goes on (a resize) leaves the append waiting, and it writes
// once the lock is free; one that ends the game ends the wait at once.
TEST(HistoryFile, ASignalEndsTheWaitForTheLockOnlyWhenItEndsTheGame) {
  struct Case {
    int signal;
    int expected;
  };
  for (const Case c : {Case{SIGWINCH, 0}, Case{SIGTERM, EINTR}}) {
    TempWorkDir dir;
    ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", kWon), 0);
    EXPECT_EQ(InChild([c] {
                struct sigaction caught {};
                caught.sa_handler = [](int) {};
                sigemptyset(&caught.sa_mask);
                caught.sa_flags = 0;  // no SA_RESTART, as the game's own handlers
                if (sigaction(c.signal, &caught, nullptr) != 0) return std::string("sigaction");
                int ready[2];
                if (pipe(ready) != 0) return std::string("pipe");
                const pid_t holder = fork();
                if (holder == 0) {
                  const int fd = open("ZHISTORY.TSV", O_RDONLY);
                  if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
                  (void)!write(ready[1], "x", 1);
                  usleep(200000);  // within the append's wait
                  _exit(0);
                }
                char x = 0;
                if (holder < 0 || read(ready[0], &x, 1) != 1) return std::string("no lock holder");
                const pid_t game = getpid();
                const pid_t sender = fork();
                if (sender == 0) {
                  usleep(50000);
                  _exit(kill(game, c.signal) == 0 ? 0 : 1);
                }
                const int err = history::AppendGame("ZHISTORY.TSV", kWon);
                (void)waitpid(holder, nullptr, 0);
                (void)waitpid(sender, nullptr, 0);
                return err == c.expected ? std::string() : "append gave " + std::to_string(err);
              }),
              "")
        << strsignal(c.signal);
    EXPECT_EQ(history::ReadHistory("ZHISTORY.TSV").games.size(), c.expected == 0 ? 2u : 1u) << strsignal(c.signal);
  }
}

TEST(HistoryFile, AFullDiskLeavesNoTornLine) {
  TempWorkDir dir;
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", kWon), 0);
  const std::string before = Text("ZHISTORY.TSV");
  // A file-size limit a few bytes past the file: the write can only be cut short.
  EXPECT_EQ(InChild([&] {
              std::signal(SIGXFSZ, SIG_IGN);
              const rlimit limit{before.size() + 10, before.size() + 10};
              if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit");
              const int err = history::AppendGame("ZHISTORY.TSV", kWon);
              return err == EFBIG ? std::string() : "append gave " + std::to_string(err);
            }),
            "");
  EXPECT_EQ(Text("ZHISTORY.TSV"), before);
}

TEST(HistoryFile, AReadOnlyFolderIsToldNotFatal) {
  TempWorkDir dir;
  ASSERT_EQ(mkdir("ro", 0500), 0);
  EXPECT_EQ(InChild([] {
              if (!DropRoot()) return std::string("cannot drop root");
              const int err = history::AppendGame("ro/ZHISTORY.TSV", kWon);
              return err == EACCES ? std::string() : "append gave " + std::to_string(err);
            }),
            "");
}

// Played by root in a sticky folder open to all (the kind kept for temporary
// files), where another user put a link or a file of their own as the
// history: nothing is written through it, whatever the system's own
// protections are set to, and the player's own link still works.
TEST(HistoryFile, NothingGoesThroughWhatAnotherUserPlantedInASharedFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "a second user needs root to set up; not run";
  TempWorkDir dir;
  ASSERT_EQ(chmod(".", 0755), 0);  // the other user reaches the shared folder
  ASSERT_EQ(mkdir("root-only", 0700), 0);
  Append("root-only/victim", "root's own file\n");
  ASSERT_EQ(mkdir("shared", 01777), 0);
  ASSERT_EQ(chmod("shared", 01777), 0);  // past the umask
  ASSERT_EQ(InChild([] {
              if (!DropRoot()) return std::string("cannot drop root");
              if (symlink("../root-only/victim", "shared/swapped") != 0) return std::string("symlink");
              if (symlink("../root-only/made-by-root", "shared/dangling") != 0) return std::string("symlink");
              if (symlink("../root-only", "shared/folder") != 0) return std::string("symlink");
              std::ofstream("shared/theirs") << "";
              return std::string();
            }),
            "");
  // Root's own links, outside the shared folder, that lead through those.
  ASSERT_EQ(symlink("shared/swapped", "chain"), 0);
  ASSERT_EQ(symlink("shared/folder/victim", "through-folder"), 0);
  ASSERT_EQ(symlink("shared/theirs", "to-theirs"), 0);
  for (const char* planted :
       {"shared/swapped", "shared/dangling", "shared/theirs", "chain", "through-folder", "to-theirs"})
    EXPECT_NE(history::AppendGame(planted, kWon), 0) << planted;
  for (const char* link : {"shared/swapped", "shared/dangling", "chain", "through-folder"})
    EXPECT_NE(history::ReadHistory(link).error, 0) << link;
  EXPECT_EQ(Text("root-only/victim"), "root's own file\n");
  EXPECT_FALSE(std::filesystem::exists("root-only/made-by-root"));
  EXPECT_EQ(Text("shared/theirs"), "");
  // The player's own link in the same folder is followed.
  ASSERT_EQ(symlink("../root-only/mine", "shared/mine"), 0);
  EXPECT_EQ(history::AppendGame("shared/mine", kWon), 0);
  EXPECT_EQ(history::ReadHistory("shared/mine").games.size(), 1u);
}

// The player's own link leads to a name in a shared folder that is free when
// the links are looked at, and another user keeps putting a link of theirs
// there: the game creates its own file there or refuses, and never writes
// through their link, whatever the system's own protections are set to.
TEST(HistoryFile, ALinkPlantedAfterTheLinksWereLookedAtIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "a second user needs root to set up; not run";
  TempWorkDir dir;
  ASSERT_EQ(chmod(".", 0755), 0);  // the other user reaches the shared folder
  ASSERT_EQ(mkdir("root-only", 0755), 0);
  Append("root-only/victim", "root's own file\n");
  ASSERT_EQ(mkdir("shared", 01777), 0);
  ASSERT_EQ(chmod("shared", 01777), 0);  // past the umask
  ASSERT_EQ(symlink("shared/spot", "mine"), 0);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    if (!DropRoot()) _exit(1);
    for (;;) {
      // Either call fails when the other side won the race: that is the race.
      if (symlink("../root-only/victim", "shared/spot") != 0) continue;
      (void)unlink("shared/spot");
    }
  }
  for (int i = 0; i < 2000; ++i) {
    (void)history::AppendGame("mine", kWon);  // made there, or refused: either is right
    struct stat st {};
    if (lstat("shared/spot", &st) == 0 && S_ISREG(st.st_mode)) { ASSERT_EQ(unlink("shared/spot"), 0); }
  }
  (void)kill(other, SIGKILL);
  (void)waitpid(other, nullptr, 0);
  EXPECT_EQ(Text("root-only/victim"), "root's own file\n");
}

namespace {

// A crafted history: series games and daily games over a few days.
history::GamesRead Crafted() {
  history::GamesRead read;
  auto won = [](const std::string& day, int guesses, int points, Mode mode = Mode::Series) {
    std::vector<Clue> clues(static_cast<std::size_t>(guesses - 1), Clue{"CRANE", 2});
    clues.push_back({"PLANT", 5});
    return MakeGame(day + "T10:00:00Z", "PLANT", Outcome::Won, clues, points, mode);
  };
  read.games = {
      won("2026-12-01", 3, 92),
      won("2026-12-01", 4, 87),
      MakeGame("2026-12-02T10:00:00Z", "PLANT", Outcome::Lost, std::vector<Clue>(20, Clue{"CRANE", 2}), 40),
      won("2026-12-02", 3, 94, Mode::Daily),
      won("2026-12-03", 1, 100, Mode::Daily),
      won("2026-12-03", 4, 85),
      MakeGame("2026-12-04T10:00:00Z", "PLANT", Outcome::GaveUp, {{"CRANE", 2}}, 2),
      won("2026-12-05", 3, 92, Mode::Daily),
      won("2026-12-06", 3, 92, Mode::Daily),
  };
  return read;
}

}  // namespace

// Of games with the same best points, the first one played is the best game.
TEST(HistoryStats, TheEarliestOfEqualBestGamesIsTheBest) {
  auto won = [](const std::string& day, int points) {
    return MakeGame(day + "T10:00:00Z", "PLANT", Outcome::Won, {{"CRANE", 2}, {"PLANT", 5}}, points);
  };
  history::GamesRead read;
  read.games = {won("2026-12-01", 87), won("2026-12-02", 92), won("2026-12-03", 92), won("2026-12-04", 87)};
  const history::Stats s = history::Compute(read, history::DayNumber("2026-12-05"));
  ASSERT_TRUE(s.best);
  EXPECT_EQ(s.best->points, 92);
  EXPECT_EQ(s.best->Date(), "2026-12-02");
}

TEST(HistoryStats, CraftedHistoryGivesExactFigures) {
  const history::Stats s = history::Compute(Crafted(), history::DayNumber("2026-12-07"));
  EXPECT_EQ(s.played, 9);
  EXPECT_EQ(s.won, 7);
  EXPECT_EQ(s.lost, 1);
  EXPECT_EQ(s.gaveUp, 1);
  EXPECT_EQ(s.streak, 2);         // the give-up on the 4th broke the run of three
  EXPECT_EQ(s.longestStreak, 3);  // across days, after the loss
  EXPECT_NEAR(s.averagePoints, (92 + 87 + 40 + 94 + 100 + 85 + 2 + 92 + 92) / 9.0, 1e-9);
  ASSERT_TRUE(s.best);
  EXPECT_EQ(s.best->points, 100);
  const std::vector<int> wonIn = {1, 0, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(s.wonIn, wonIn);
  EXPECT_EQ(s.dailyPlayed, 4);
  EXPECT_EQ(s.dailyWon, 4);
  EXPECT_EQ(s.dailyStreak, 2);  // the 5th and the 6th; the 4th was missed
  EXPECT_EQ(s.longestDailyStreak, 2);
  // Two days later the daily streak is over; a lost daily game ends one too.
  EXPECT_EQ(history::Compute(Crafted(), history::DayNumber("2026-12-08")).dailyStreak, 0);
  history::GamesRead lostDaily = Crafted();
  lostDaily.games.push_back(MakeGame("2026-12-07T09:00:00Z", "PLANT", Outcome::GaveUp, {}, 0, Mode::Daily));
  EXPECT_EQ(history::Compute(lostDaily, history::DayNumber("2026-12-07")).dailyStreak, 0);
  // Two daily games on one day (histories merged by hand): the first one counts.
  history::GamesRead twice = Crafted();
  twice.games.push_back(MakeGame("2026-12-06T11:00:00Z", "PLANT", Outcome::GaveUp, {}, 0, Mode::Daily));
  const history::Stats t = history::Compute(twice, history::DayNumber("2026-12-07"));
  EXPECT_EQ(t.dailyPlayed, 4);
  EXPECT_EQ(t.dailyWon, 4);
  EXPECT_EQ(t.dailyStreak, 2);
}

TEST(HistoryStats, HowAGameWentReadsAsEnglish) {
  const struct {
    Outcome outcome;
    int guesses;
    const char* text;
  } cases[] = {
      {Outcome::Won, 1, "won with the 1st guess"},    {Outcome::Won, 2, "won with the 2nd guess"},
      {Outcome::Won, 3, "won with the 3rd guess"},    {Outcome::Won, 4, "won with the 4th guess"},
      {Outcome::Won, 11, "won with the 11th guess"},  {Outcome::Won, 12, "won with the 12th guess"},
      {Outcome::Won, 13, "won with the 13th guess"},  {Outcome::Lost, 20, "lost after 20 guesses"},
      {Outcome::GaveUp, 1, "given up after 1 guess"}, {Outcome::GaveUp, 0, "given up after 0 guesses"},
  };
  for (const auto& c : cases) {
    const Game g = MakeGame("2026-12-21T01:49:05Z", "PLANT", c.outcome,
                            std::vector<Clue>(static_cast<std::size_t>(c.guesses), Clue{"CRANE", 2}), 0);
    EXPECT_EQ(history::HowItWent(g), c.text);
  }
}

TEST(HistoryStats, TextChartAndJson) {
  const history::Stats s = history::Compute(Crafted(), history::DayNumber("2026-12-07"));
  const std::string text = history::StatsText(s, 40, false, "H");
  EXPECT_NE(text.find("Games played    9\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Won             7 (78%)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Winning streak  2 now, 3 at most\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Daily games     4 played, 4 won; streak 2 now, 2 at most\n"), std::string::npos) << text;
  // The longest bar fills the width: 40 less the label (3), a blank and the number (1).
  EXPECT_NE(text.find("\n 3 " + std::string(35, '#') + " 4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n 4 " + std::string(18, '#') + " 2\n"), std::string::npos) << text;  // 17.5 rounded
  EXPECT_NE(text.find("\n 2 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n 6 0\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("\n 7 "), std::string::npos) << text;
  const std::string blocks = history::StatsText(s, 40, true, "H");
  EXPECT_NE(blocks.find("\n 3 " +
                        [] {
                          std::string b;
                          for (int i = 0; i < 35; ++i) b += "\u2588";
                          return b;
                        }() +
                        " 4\n"),
            std::string::npos)
      << blocks;
  EXPECT_NE(blocks.find("\u258C 2\n"), std::string::npos) << blocks;  // 17 and a half cells
  EXPECT_EQ(history::StatsText(history::Compute({}, 0), 80, true, "ZHISTORY.TSV"),
            "No games recorded yet in ZHISTORY.TSV.\n");
  const std::string json = history::StatsJson(s);
  EXPECT_NE(json.find("\"played\":9,\"won\":7,\"lost\":1,\"given_up\":1,\"win_percent\":78,\"streak\":2"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"won_in\":[1,0,4,2,0,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"daily\":{\"played\":4,\"won\":4,\"streak\":2,\"longest_streak\":2}"), std::string::npos)
      << json;
}

// The local calendar day, for a clock and a time zone the test sets.
class LocalDay : public ::testing::Test {
 protected:
  void TearDown() override {
    history::SetClock(std::nullopt);
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  void Zone(const char* tz) {
    if (!saved_ && std::getenv("TZ")) saved_ = std::getenv("TZ");
    setenv("TZ", tz, 1);
    tzset();
  }
  std::optional<std::string> saved_;
};

TEST_F(LocalDay, TheDayTurnsAtLocalMidnightInEveryTimeZone) {
  // 2026-12-21T00:00:00Z, and a time zone on each side of UTC (POSIX rules,
  // so no zone files are needed).
  constexpr std::time_t kMidnightUtc = 1797811200;
  constexpr std::time_t kHour = 3600;
  struct Case {
    const char* tz;
    std::time_t at;
    const char* day;
  } const cases[] = {
      {"UTC0", kMidnightUtc - 1, "2026-12-20"},
      {"UTC0", kMidnightUtc, "2026-12-21"},
      {"LAX8", kMidnightUtc - 2 * kHour - 27 * kHour / 60, "2026-12-20"},  // 21:33 on the 20th in Los Angeles
      {"LAX8", kMidnightUtc + 8 * kHour - 1, "2026-12-20"},
      {"LAX8", kMidnightUtc + 8 * kHour, "2026-12-21"},
      {"TYO-9", kMidnightUtc - 9 * kHour - 1, "2026-12-20"},
      {"TYO-9", kMidnightUtc - 9 * kHour, "2026-12-21"},
  };
  for (const Case& c : cases) {
    Zone(c.tz);
    history::SetClock(c.at);
    EXPECT_EQ(history::LocalDate(), c.day) << c.tz << " at " << c.at;
    EXPECT_EQ(history::Today(), history::DayNumber(c.day)) << c.tz;
  }
  EXPECT_EQ(history::DayNumber("1970-01-02"), 1);
  EXPECT_EQ(history::DayNumber("2026-12-21") - history::DayNumber("2026-11-30"), 21);
}

TEST_F(LocalDay, ADaysGameCountsForTheLocalDayItWasPlayedOn) {
  TempWorkDir dir;
  Zone("LAX8");
  // Played at 23:50 on the 20th in Los Angeles, 07:50 UTC on the 21st.
  Game g = MakeGame("2026-12-21T07:50:00Z", "PLANT", Outcome::Won, {{"PLANT", 5}}, 100, Mode::Daily);
  g.day = "2026-12-20";
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", g), 0);
  history::Scan scan;
  EXPECT_TRUE(history::DailyIn("ZHISTORY.TSV", "2026-12-20", scan));
  EXPECT_FALSE(history::DailyIn("ZHISTORY.TSV", "2026-12-21", scan));
  EXPECT_EQ(scan.error, 0);
}

TEST(HistoryDaily, TheDaysWordsRunThroughTheWholeBundledListInOneFixedOrder) {
  std::vector<std::string> list;
  for (const words::Word& w : WordsOf(ManyWords(500))) list.push_back(words::ToString(w));
  const std::int64_t first = history::DayNumber("2026-12-21");
  std::set<std::string> seen;
  int inListOrder = 0;
  std::string before;
  for (std::int64_t day = first; day < first + 500; ++day) {
    const std::string w = history::DaysWordOf(list, day);
    EXPECT_TRUE(seen.insert(w).second) << w << " came back on day " << day - first;
    inListOrder += before < w;
    before = w;
  }
  EXPECT_EQ(seen.size(), list.size());  // every word once, then the order again
  EXPECT_EQ(history::DaysWordOf(list, first + 500), history::DaysWordOf(list, first));
  EXPECT_LT(inListOrder, 350);  // shuffled, not the list's own order
  // The order is the list's, not the file's: the same words in another order
  // give the same words on the same days.
  std::vector<std::string> reversed(list.rbegin(), list.rend());
  for (std::int64_t day = first - 3; day < first + 3; ++day)
    EXPECT_EQ(history::DaysWordOf(reversed, day), history::DaysWordOf(list, day));
  // Pinned: a change to the order (its seed, its steps) changes every
  // player's word of the day, and must be meant.
  EXPECT_EQ(history::DaysWordOf(list, first), "AAACG");
  EXPECT_EQ(history::DaysWordOf({}, first), "");
}

// Whole games against the model, with the history where the game plays.
class HistoryPlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    history::ForgetFailures();
  }
  void TearDown() override {
    history::ForgetFailures();
    PlayTest::TearDown();
  }
};

TEST_F(HistoryPlayTest, EveryEndedGameIsRecorded) {
  // A win, then a give-up after one guess (a word added on the way, after the
  // secret word was picked).
  Queue("HELLO", Enter, Pause, "x", "Y", "WORLD", Enter, "Y", Esc, "Y", Pause, "x");
  EXPECT_TRUE(RunsOutOfKeys([] { play::PlayGame(); }));
  const history::GamesRead read = history::ReadHistory("ZHISTORY.TSV");
  ASSERT_EQ(read.games.size(), 2u) << Text("ZHISTORY.TSV");
  EXPECT_EQ(read.games[0].outcome, Outcome::Won);
  EXPECT_EQ(read.games[0].points, 100);
  ASSERT_EQ(read.games[0].clues.size(), 1u);
  EXPECT_EQ(read.games[0].clues[0].count, 5);
  EXPECT_EQ(read.games[1].outcome, Outcome::GaveUp);
  EXPECT_EQ(read.games[1].points, 2);  // WORLD shares O and L with HELLO
  ASSERT_EQ(read.games[1].clues.size(), 1u);
  EXPECT_EQ(read.games[1].clues[0].guess, "WORLD");
  for (const Game& g : read.games) {
    EXPECT_EQ(g.secret, "HELLO");
    EXPECT_EQ(g.mode, Mode::Series);
  }
  EXPECT_EQ(history::FailureToTell(), "");
}

TEST_F(HistoryPlayTest, AFailureIsToldOnceAndTheGameGoesOn) {
  ASSERT_EQ(mkdir("ZHISTORY.TSV", 0700), 0);
  const std::string told = "Game not recorded in ZHISTORY.TSV: not a regular file";
  Queue("HELLO", Enter, Pause, "x");
  EXPECT_TRUE(RunsOutOfKeys([] { play::PlayGame(); }));
  // The closing message of the game was not touched; the play-again screen tells it.
  EXPECT_EQ(console::TextAt(12, 22, 34), "Do you want to play another game? ");
  EXPECT_EQ(Row(15), std::string((80 - told.size()) / 2, ' ') + told);
  EXPECT_EQ(console::CursorRow(), 12);
  EXPECT_EQ(console::CursorCol(), 56);
  // The next games play and end as usual, and nothing is told again.
  Queue("HELLO", Enter);
  EXPECT_TRUE(RunsOutOfKeys([] { play::PlayGame(); }));
  EXPECT_NE(console::TextAt(24, 2, 77).find("You guessed the word!"), std::string::npos);
  Queue("HELLO", Enter, Pause, "x");
  EXPECT_TRUE(RunsOutOfKeys([] { play::PlayGame(); }));
  EXPECT_EQ(console::TextAt(12, 22, 34), "Do you want to play another game? ");
  EXPECT_EQ(Row(15), "");
  EXPECT_EQ(history::FailureToTell(), "");
}

TEST_F(HistoryPlayTest, TheDaysGameIsInTheHistoryFromItsFirstGuessAndSettledAtItsEnd) {
  // The day's word comes from the bundled list: PLANT, which this player's
  // list lacks, is known in the day's game all the same.
  Queue("HELLO", Enter, "PLANT", Enter, Pause, "x");
  EXPECT_FALSE(RunsOutOfKeys([] { play::PlayDailyGame("PLANT", "2026-12-20"); }));  // one game, no question after it
  const std::string text = Text("ZHISTORY.TSV");
  EXPECT_NE(text.find("\tPLANT\tstarted\t0\t0\tdaily\t\tday=2026-12-20\n"), std::string::npos) << text;
  history::GamesRead read = history::ReadHistory("ZHISTORY.TSV");
  ASSERT_EQ(read.games.size(), 1u) << text;
  EXPECT_EQ(read.games[0].mode, Mode::Daily);
  EXPECT_EQ(read.games[0].outcome, Outcome::Won);
  EXPECT_EQ(read.games[0].day, "2026-12-20");
  EXPECT_FALSE(read.games[0].unfinished);
  ASSERT_TRUE(play::DailyResult());
  EXPECT_EQ(play::DailyResult()->points, 1 + 95);
  EXPECT_FALSE(words::IsKnownWord("PLANT") && words::ListChanged());  // nothing added to the list
  EXPECT_EQ(history::ShareText(*play::DailyResult(), true),
            "Zorps, the day's word of 2026-12-20: won\n2/20 guesses, 96 points\n\u2582\u2588\n");
  EXPECT_EQ(history::ShareText(*play::DailyResult(), false),
            "Zorps, the day's word of 2026-12-20: won\n2/20 guesses, 96 points\n15\n");
  // Neither the word nor a guess is in what is shared or told.
  const std::string told = history::DailyPlayedText(read.games[0], true);
  EXPECT_EQ(told.find("PLANT"), std::string::npos) << told;
  EXPECT_EQ(told.find("HELLO"), std::string::npos) << told;
}

TEST_F(HistoryPlayTest, ADaysGameThatNeverEndsCountsAsLostAndAStopBeforeAGuessAsNothing) {
  // Stopped (the keys run out, as a kill would stop it) before a guess: no line.
  Queue("HEL");
  EXPECT_TRUE(RunsOutOfKeys([] { play::PlayDailyGame("PLANT", "2026-12-20"); }));
  EXPECT_EQ(history::ReadHistory("ZHISTORY.TSV").games.size(), 0u);
  // After a guess: the start line stays, with the guess, and reads as lost.
  Queue("HELLO", Enter);
  EXPECT_TRUE(RunsOutOfKeys([] { play::PlayDailyGame("PLANT", "2026-12-20"); }));
  EXPECT_FALSE(play::DailyResult());
  history::Scan scan;
  const auto found = history::DailyIn("ZHISTORY.TSV", "2026-12-20", scan);
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->unfinished);
  EXPECT_EQ(found->outcome, Outcome::Lost);
  EXPECT_EQ(history::ShareText(*found, false),
            "Zorps, the day's word of 2026-12-20: not finished (counted as lost)\n1/20 guesses, 1 point\n1\n");
  // A series game after it leaves it unfinished, counted where it was
  // played; the statistics count it lost.
  Queue("HELLO", Enter, Pause, "x");
  EXPECT_TRUE(RunsOutOfKeys([] { play::PlayGame(); }));
  const history::GamesRead read = history::ReadHistory("ZHISTORY.TSV");
  ASSERT_EQ(read.games.size(), 2u);
  EXPECT_TRUE(read.games[0].unfinished);
  EXPECT_EQ(read.games[1].mode, Mode::Series);
  const history::Stats stats = history::Compute(read, history::DayNumber("2026-12-20"));
  EXPECT_EQ(stats.lost, 1);
  EXPECT_EQ(stats.dailyPlayed, 1);
  EXPECT_EQ(stats.dailyWon, 0);
}

TEST_F(HistoryPlayTest, ADaysGameWhoseStartCannotBeRecordedStopsBeforeTheFirstCount) {
  ASSERT_EQ(mkdir("ZHISTORY.TSV", 0700), 0);
  Queue("HELLO", Enter, Pause, "x");
  EXPECT_FALSE(RunsOutOfKeys([] { play::PlayDailyGame("PLANT", "2026-12-20"); }));
  EXPECT_EQ(Message(), "Day's game not recorded, so it stops: not a regular file");
  EXPECT_EQ(GuessRow(1).find("HELLO"), std::string::npos);  // its count never showed
  EXPECT_FALSE(play::DailyResult());
}

namespace {

// Keys, then a signal: what the terminal driver does on Ctrl+C or a hang-up.
struct SignalAfterKeys : console::Driver {
  std::vector<std::string> keys;
  std::string ReadKey(bool) override {
    if (keys.empty()) throw console::Interrupted{SIGHUP};
    std::string k = keys.front();
    keys.erase(keys.begin());
    return k;
  }
  void Bell() override {}
};

}  // namespace

TEST_F(HistoryPlayTest, ASeriesGameStoppedByASignalIsRecordedAsGivenUp) {
  SignalAfterKeys driver;
  for (char c : std::string("WORLD")) driver.keys.push_back(std::string(1, c));
  driver.keys.push_back("\r");
  driver.keys.push_back("Y");  // WORLD is added to the list
  console::SetDriver(&driver);
  bool stopped = false;
  try {
    play::PlayGame();
  } catch (const console::Interrupted& stop) { stopped = stop.signal == SIGHUP; }
  console::SetDriver(nullptr);
  EXPECT_TRUE(stopped);
  const history::GamesRead read = history::ReadHistory("ZHISTORY.TSV");
  ASSERT_EQ(read.games.size(), 1u);
  EXPECT_EQ(read.games[0].outcome, Outcome::GaveUp);
  ASSERT_EQ(read.games[0].clues.size(), 1u);
  EXPECT_EQ(read.games[0].points, 2);
}

// A history far over the rotation size (100 MB): the next game moves it
// aside once, and the statistics read both files, every line.
TEST(HistoryFile, AHundredMegabyteHistoryRotatesOnceAndIsReadWhole) {
  TempWorkDir dir;
  const Game lost = MakeGame("2026-06-01T00:00:00Z", "ABACK", Outcome::Lost, std::vector<Clue>(20, {"ZZZZZ", 0}), 0);
  const std::string line = history::FormatLine(lost);
  std::string chunk;
  while (chunk.size() < std::size_t{1024} * 1024) chunk += line;
  const std::size_t perChunk = chunk.size() / line.size();
  {
    std::ofstream out("ZHISTORY.TSV", std::ios::binary);
    out << history::kHeader << "\n";
    for (int i = 0; i < 100; ++i) out << chunk;
  }
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", kWon), 0);
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", kWon), 0);
  struct stat st {};
  ASSERT_EQ(stat("ZHISTORY.1.TSV", &st), 0);
  EXPECT_GT(st.st_size, 100 * 1024 * 1024);
  EXPECT_EQ(Text("ZHISTORY.TSV"),
            std::string(history::kHeader) + "\n" + history::FormatLine(kWon) + history::FormatLine(kWon));
  history::Tally tally;
  const history::Scan scan = history::ScanHistory("ZHISTORY.TSV", [&tally](const Game& g) { tally.Add(g); });
  EXPECT_EQ(scan.error, 0);
  const history::Stats stats = tally.Finish(scan, 0);
  EXPECT_EQ(stats.played, static_cast<int>(100 * perChunk + 2));
  EXPECT_EQ(stats.lost, static_cast<int>(100 * perChunk));
  EXPECT_EQ(stats.won, 2);
  EXPECT_EQ(stats.malformed + stats.torn, 0);
}

// A line too long to be a game is skipped, and the lines around it read.
TEST(HistoryFile, ALineTooLongIsSkippedWithoutBeingKept) {
  TempWorkDir dir;
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", kWon), 0);
  Append("ZHISTORY.TSV", std::string(300000, 'x') + "\n");
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", kWon), 0);
  const history::GamesRead read = history::ReadHistory("ZHISTORY.TSV");
  EXPECT_EQ(read.games.size(), 2u);
  EXPECT_EQ(read.malformed, 1);
  EXPECT_EQ(read.torn, 0);
}
