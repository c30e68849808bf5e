// SPDX-License-Identifier: MIT
// The word list's progress texts reach the terminal before whatever may take
// long (a wait for another program's lock, a save's writes, a slow read), and
// a quick load sends nothing before the menu. A driver stands in for the
// terminal and notes what the screen showed at each flush.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "words/words.h"
#include "words_fixture.h"
#include "workdir.h"

namespace {

// Stands in for the terminal: at every flush it notes rows 1 and 2 of the
// model and runs `atFlush`. Waits for keys find none.
struct FlushRecorder : console::Driver {
  std::vector<std::string> shown;
  std::function<void()> atFlush;
  std::string ReadKey(bool wait) override {
    if (wait) throw console::OutOfKeys{};
    return {};
  }
  void Bell() override {}
  void Flush() override {
    shown.push_back(Row(1) + "|" + Row(2));
    if (atFlush) atFlush();
  }
};

class WordProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::Reset();
    words::SetFileName("ZWORDS.ZOR");
    console::SetDriver(&terminal);
  }
  void TearDown() override {
    console::SetDriver(nullptr);
    words::SetLoadClock(nullptr);
  }
  // Loads ZWORDS.ZOR on a cleared screen, as start-up does.
  static void Load() {
    console::SetColour(colour::Text, colour::Background, colour::Background);
    console::ClearScreen();
    words::LoadWordList();
  }
  TempWorkDir dir;
  FlushRecorder terminal;
};

// Another program's hold on the list: a lock on a descriptor of its own.
struct LockHolder {
  explicit LockHolder(int lock) : fd(open("ZWORDS.ZOR", O_RDONLY)) { locked = fd >= 0 && flock(fd, lock) == 0; }
  ~LockHolder() { Release(); }
  void Release() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  int fd;
  bool locked = false;
};

const std::string kLoadRow = "|  One moment please...";

// The clocks a load may be timed by: one that stands still (the quickest
// disk), and one a second further on at every look (a disk so slow that each
// piece of the read takes a second).
std::int64_t StillClock() { return 0; }
std::int64_t Ticks = 0;
std::int64_t SlowClock() { return Ticks += 1000; }

// A load sends its row only while its read is still going on after a while;
// a quick one sends nothing before the menu, and neither does a slow one
// whose read is done at its first piece, as nothing is left to wait for.
TEST_F(WordProgressTest, ALoadShowsItsProgressRowOnlyWhileAReadTakesLong) {
  struct Case {
    const char* what;
    int words;
    words::LoadClock clock;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"the bundled list's size, on the system's clock", 2500, nullptr, {}},
      {"a large list read quickly", 20000, StillClock, {}},
      {"the largest list read quickly", words::kMaxWords, StillClock, {}},
      {"a large list read slowly", 20000, SlowClock, {kLoadRow}},
      {"a list read in one piece, slowly", 2500, SlowClock, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console::Reset();
    terminal.shown.clear();
    WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf(ManyWords(c.words))));
    words::SetLoadClock(c.clock);
    // The last word changes at the flush: the load reads the new one only
    // when the row went out while it was still reading.
    terminal.atFlush = [] {
      std::fstream file("ZWORDS.ZOR", std::ios::in | std::ios::out | std::ios::binary);
      file.seekp(-3, std::ios::end);
      file.write("ZZZ", 3);
    };
    Load();
    EXPECT_EQ(words::WordCount(), c.words);
    EXPECT_EQ(terminal.shown, c.shown);
    if (!c.shown.empty()) {
      EXPECT_EQ(words::ToString(words::Entry(c.words)).substr(2), "ZZZ") << "the row went out after the read";
    }
  }
}

// The holder lets go at the flush: the load shows its row, then goes on at
// once instead of sitting out the lock wait with nothing on the screen.
TEST_F(WordProgressTest, ALoadWaitingForALockShowsItsProgressRowFirst) {
  WriteFile("ZWORDS.ZOR", words::EncodeList(WordsOf({"ABACK", "CRANE"})));
  LockHolder save(LOCK_EX);  // another program's save
  ASSERT_TRUE(save.locked);
  terminal.atFlush = [&] { save.Release(); };
  Load();
  EXPECT_EQ(words::WordCount(), 2);
  EXPECT_EQ(terminal.shown, std::vector<std::string>{kLoadRow});
}

TEST_F(WordProgressTest, ASaveShowsItsTextBeforeItWrites) {
  LoadList(ManyWords(250));
  const auto before = ReadFile("ZWORDS.ZOR");
  words::AppendWord("ZEBRA");
  std::vector<unsigned char> atFlush;
  terminal.atFlush = [&] { atFlush = ReadFile("ZWORDS.ZOR"); };
  words::SaveWordList();
  EXPECT_EQ(terminal.shown, std::vector<std::string>{"Sorting and saving new word list ..|"});
  EXPECT_EQ(atFlush, before) << "the list was written before the screen was brought up to date";
  EXPECT_NE(ReadFile("ZWORDS.ZOR"), before);
}

// A save waiting for a game's load (a shared lock) has its text on the
// screen already; the holder lets go at the flush.
TEST_F(WordProgressTest, ASaveWaitingForALockHasItsTextShown) {
  LoadList({"ABACK"});
  words::AppendWord("ZEBRA");
  LockHolder load(LOCK_SH);
  ASSERT_TRUE(load.locked);
  terminal.atFlush = [&] {
    if (console::FlushCount() == 2) load.Release();  // the first flush is before the lock
  };
  words::SaveWordList();
  EXPECT_EQ(terminal.shown, (std::vector<std::string>(2, "Sorting and saving new word list|")));
  EXPECT_FALSE(words::ListChanged());
}

TEST_F(WordProgressTest, ASaveWithNothingToSaveFlushesNothing) {
  LoadList({"ABACK"});
  words::SaveWordList();
  words::SaveWordListQuietly();
  EXPECT_EQ(console::FlushCount(), 0);
}

}  // namespace
