// SPDX-License-Identifier: MIT
// The history file: its line format, appends by two games at once, damaged
// lines, rotation, the statistics, the day's word, and the game going on when
// the history cannot be written.
#include <gtest/gtest.h>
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
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 8) << line;
    const auto back = history::ParseLine(std::string_view(line).substr(0, line.size() - 1));
    ASSERT_TRUE(back) << line;
    EXPECT_EQ(history::FormatLine(*back), line);
  }
  EXPECT_EQ(history::FormatLine(kWon),
            "1\t2026-12-21T01:49:05Z\tPLANT\twon\t3\t93\tseries\tCRANE=2 MOIST=1 PLANT=5\t-\n");
}

TEST(HistoryFormat, TheHintFieldAndLinesWrittenBeforeIt) {
  Game hinted = kWon;
  hinted.hinted = true;
  const std::string line = history::FormatLine(hinted);
  EXPECT_EQ(line, "1\t2026-12-21T01:49:05Z\tPLANT\twon\t3\t93\tseries\tCRANE=2 MOIST=1 PLANT=5\thinted\n");
  const auto back = history::ParseLine(std::string_view(line).substr(0, line.size() - 1));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->hinted);
  // A line of an older game, without the field, reads as played without a hint.
  const auto older = history::ParseLine("1\t2026-12-21T01:49:05Z\tPLANT\twon\t3\t93\tseries\tCRANE=2 MOIST=1 PLANT=5");
  ASSERT_TRUE(older);
  EXPECT_FALSE(older->hinted);
  EXPECT_FALSE(history::ParseLine("1\t2026-12-21T01:49:05Z\tPLANT\twon\t3\t93\tseries\tCRANE=2 MOIST=1 PLANT=5\tyes"));
  // A file begun before the field: its header and its old lines read, the new lines beside them.
  history::Read read;
  history::ParseText(std::string(history::kHeaderWithoutHint) +
                         "\n1\t2026-12-20T01:49:05Z\tPLANT\twon\t3\t93\tseries\tCRANE=2 MOIST=1 PLANT=5\n" + line,
                     read);
  EXPECT_EQ(read.malformed, 0);
  ASSERT_EQ(read.games.size(), 2u);
  const history::Stats s = history::Compute(read, 0);
  EXPECT_EQ(s.won, 2);
  EXPECT_EQ(s.wonWithHint, 1);
  EXPECT_NE(history::StatsText(s, 80, false, "H").find("Won             2 (100%)\n  with a hint   1\n"),
            std::string::npos);
  EXPECT_NE(history::StatsJson(s).find("\"won_with_hint\":1"), std::string::npos);
}

TEST(HistoryFormat, RefusesWhatIsNotAGame) {
  const std::string good = "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t98\tseries\tCRANE=2 PLANT=5";
  ASSERT_TRUE(history::ParseLine(good));
  const char* const bad[] = {
      "2\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t98\tseries\tCRANE=2 PLANT=5",     // another format
      "1\t2026-12-21 01:49:05\tPLANT\twon\t2\t98\tseries\tCRANE=2 PLANT=5",      // time
      "1\t2026-13-21T01:49:05Z\tPLANT\twon\t2\t98\tseries\tCRANE=2 PLANT=5",     // month
      "1\t2026-12-00T01:49:05Z\tPLANT\twon\t2\t98\tseries\tCRANE=2 PLANT=5",     // day
      "1\t2026-12-21T24:49:05Z\tPLANT\twon\t2\t98\tseries\tCRANE=2 PLANT=5",     // hour
      "1\t2026-12-21T01:60:05Z\tPLANT\twon\t2\t98\tseries\tCRANE=2 PLANT=5",     // minute
      "1\t2026-12-21T01:49:05Z\tplant\twon\t2\t98\tseries\tCRANE=2 PLANT=5",     // secret
      "1\t2026-12-21T01:49:05Z\tPLANT\twin\t2\t98\tseries\tCRANE=2 PLANT=5",     // outcome
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t3\t98\tseries\tCRANE=2 PLANT=5",     // guess count
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t-1\tseries\tCRANE=2 PLANT=5",     // points
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t98\tweekly\tCRANE=2 PLANT=5",     // mode
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t98\tseries\tCRANE=6 PLANT=5",     // count
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t98\tseries\tCRANE=4 PLANT=5",     // a count the secret does not give
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t98\tseries\tCRANE=2 CHANT=3",     // won, not on the secret
      "1\t2026-12-21T01:49:05Z\tPLANT\tlost\t2\t3\tseries\tCRANE=2 CHANT=3",     // lost before 20 guesses
      "1\t2026-12-21T01:49:05Z\tPLANT\tgave-up\t2\t2\tseries\tCRANE=2 PLANT=5",  // given up once found
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t98\tseries\tCRANE=2 PLANT=5\textra",
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t98\tseries\tCRANE=2 PLANT=5\thinted\textra",
      "1\t2026-12-21T01:49:05Z\tPLANT\twon\t2\t98\tseries",
      "",
  };
  for (const char* line : bad) EXPECT_FALSE(history::ParseLine(line)) << line;
}

TEST(HistoryFile, NewFileStartsWithTheHeaderAndAppendsOneLineAGame) {
  TempWorkDir dir;
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", kWon), 0);
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", kWon), 0);
  EXPECT_EQ(Text("ZHISTORY.TSV"),
            std::string(history::kHeader) + "\n" + history::FormatLine(kWon) + history::FormatLine(kWon));
  const history::Read read = history::ReadHistory("ZHISTORY.TSV");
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
        if (history::AppendGame("ZHISTORY.TSV",
                                MakeGame("2026-12-21T00:00:00Z", secrets[w], Outcome::GaveUp, clues, i)) != 0)
          _exit(1);
      _exit(0);
    }
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const history::Read read = history::ReadHistory("ZHISTORY.TSV");
  EXPECT_EQ(read.torn + read.malformed, 0);
  std::set<std::pair<std::string, int>> seen;
  for (const Game& g : read.games) seen.insert({g.secret, g.points});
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
  history::Read read = history::ReadHistory("ZHISTORY.TSV");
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
  Append("ZHISTORY.TSV", std::string(history::kHeader) + "\r\n" + line + line);
  const history::Read read = history::ReadHistory("ZHISTORY.TSV");
  EXPECT_EQ(read.games.size(), 2u);
  EXPECT_EQ(read.malformed + read.torn, 0);
}

TEST(HistoryFile, RotationKeepsEveryGameOnce) {
  TempWorkDir dir;
  // A history just past the limit, each game told apart by its points.
  std::string text = std::string(history::kHeader) + "\n";
  int games = 0;
  while (static_cast<std::int64_t>(text.size()) <= history::kRotateBytes) {
    Game g = kWon;
    g.points = games++ % 1000;
    g.secret =
        std::string{static_cast<char>('A' + games / 26000 % 26), static_cast<char>('A' + games / 1000 % 26)} + "ANT";
    g.clues = {{g.secret, 5}};
    text += history::FormatLine(g);
  }
  Append("ZHISTORY.TSV", text);
  const Game last = MakeGame("2027-01-01T00:00:00Z", "ZESTY", Outcome::GaveUp, {}, 0);
  ASSERT_EQ(history::AppendGame("ZHISTORY.TSV", last), 0);
  EXPECT_EQ(Text("ZHISTORY.1.TSV"), text);  // moved whole, not rewritten
  EXPECT_EQ(Text("ZHISTORY.TSV"), std::string(history::kHeader) + "\n" + history::FormatLine(last));
  const history::Read read = history::ReadHistory("ZHISTORY.TSV");
  ASSERT_EQ(read.games.size(), static_cast<std::size_t>(games + 1));
  EXPECT_EQ(read.malformed + read.torn, 0);
  std::set<std::pair<std::string, int>> seen;
  for (const Game& g : read.games) seen.insert({g.secret, g.points});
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
  const history::Read read = history::ReadHistory("ZHISTORY.TSV");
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
      (void)symlink("../root-only/victim", "shared/spot");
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
history::Read Crafted() {
  history::Read read;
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
  history::Read lostDaily = Crafted();
  lostDaily.games.push_back(MakeGame("2026-12-07T09:00:00Z", "PLANT", Outcome::GaveUp, {}, 0, Mode::Daily));
  EXPECT_EQ(history::Compute(lostDaily, history::DayNumber("2026-12-07")).dailyStreak, 0);
  // Two daily games on one day (histories merged by hand): the first one counts.
  history::Read twice = Crafted();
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

TEST(HistoryDaily, TheDaysWordDependsOnTheDayAndTheListOnly) {
  words::SetList(WordsOf(ManyWords(1000)));
  std::set<std::string> picked;
  for (std::int64_t day = 20000; day < 20010; ++day) {
    words::PickWordForDay(day);
    const std::string w = words::GetSecretWord();
    words::PickWordForDay(day);
    EXPECT_EQ(words::GetSecretWord(), w);
    picked.insert(w);
  }
  EXPECT_GE(picked.size(), 8u);
  EXPECT_EQ(history::DayNumber("1970-01-02"), 1);
  EXPECT_EQ(history::DayNumber("2026-12-21") - history::DayNumber("2026-11-30"), 21);
  history::Read read = Crafted();
  const auto daily = history::DailyOf(read, "2026-12-03");
  ASSERT_TRUE(daily);
  EXPECT_EQ(daily->points, 100);
  EXPECT_FALSE(history::DailyOf(read, "2026-12-04"));  // only a series game that day
  EXPECT_NE(history::DailyPlayedText(*daily).find("won with the 1st guess, 100 points"), std::string::npos);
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
  const history::Read read = history::ReadHistory("ZHISTORY.TSV");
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

TEST_F(HistoryPlayTest, TheDaysGameIsRecordedAsDailyAndAnEmptyListStartsNone) {
  Queue("HELLO", Enter, Pause, "x");
  EXPECT_FALSE(RunsOutOfKeys([] { play::PlayDailyGame(); }));  // one game, no question after it
  history::Read read = history::ReadHistory("ZHISTORY.TSV");
  ASSERT_EQ(read.games.size(), 1u) << Text("ZHISTORY.TSV");
  EXPECT_EQ(read.games[0].mode, Mode::Daily);
  EXPECT_EQ(read.games[0].outcome, Outcome::Won);
  // With no word to pick, the day's game says so as the series does, and
  // plays no game of five blanks.
  LoadList({});
  Queue(Pause, "x");
  EXPECT_FALSE(RunsOutOfKeys([] { play::PlayDailyGame(); }));
  EXPECT_EQ(Row(2), "   The word list is empty, so there is no word to guess.");
  EXPECT_EQ(Row(8), "   Press a key to end the game.");
  EXPECT_EQ(history::ReadHistory("ZHISTORY.TSV").games.size(), 1u);
}
