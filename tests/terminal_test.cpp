// SPDX-License-Identifier: MIT
// The driver on a terminal in memory: the keys of a script decoded into the
// game's keys, the events that end a wait, the screen taken and given back,
// a resize; the parameters of terminfo strings filled in without terminfo,
// as terminfo fills them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/backend/backend.h"
#include "console/backend/params.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/memory/memory.h"
#include "console/terminal.h"
#include "console/tty/tty.h"
#include "screen.h"

namespace {

using terminal::MemoryBackend;

// One read of the script: bytes, or a wait that runs out ("" here).
struct KeysCase {
  const char* what;
  std::vector<std::string> reads;
  std::vector<std::string> keys;  // what the waits give, in order
};

const std::string kUp = console::Extended(console::kUp);
const std::string kEscKey(1, console::kEsc);

// The start of what the driver sends: the alternate screen and the keypad's
// application mode, as xterm-256color's smcup and smkx.
const std::string kTaken = "\033[?1049h\033[22;0;0t\033[?1h\033=";
// The end: the keypad's normal mode and the normal screen.
const std::string kGivenBack = "\033[?1l\033>\033[?1049l\033[23;0;0t";

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST(MemoryTerminal, KeysOfTheScriptReachTheWaitsAsTheGamesKeys) {
  const KeysCase cases[] = {
      {"the terminal's own Up (kcuu1)", {"\033OA"}, {kUp}},
      {"the usual Up", {"\033[A"}, {kUp}},
      {"Up split between two reads", {"\033", "OA"}, {kUp}},
      {"Esc, then nothing in time", {"\033", ""}, {kEscKey}},
      {"letters, Enter and Backspace in one read", {"ab\r\x7f"}, {"a", "b", "\r", "\b"}},
      {"Alt+x dropped whole", {"\033x", "c"}, {"c"}},
      {"a UTF-8 character in two reads",
       {"\xc3", "\xa9"},
       {std::string(1, static_cast<char>(console::FromUnicode(U'é')))}},
      {"Ctrl+L repaints and is no key", {"\x0c", "d"}, {"d"}},
  };
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryTerminal term;
    for (const std::string& read : c.reads) {
      if (read.empty()) {
        term.memory.Pause();
      } else {
        term.memory.Type(read);
      }
    }
    ASSERT_TRUE(term.Open());
    std::vector<std::string> keys;
    try {
      for (;;) keys.push_back(console::WaitKey());
    } catch (const console::Interrupted& end) {
      // Once the script has run out the terminal has gone away: a hang-up.
      EXPECT_EQ(end.signal, MemoryBackend::kHangUp);
    }
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(MemoryTerminal, APollFindsOnlyWhatHasArrived) {
  MemoryTerminal term;
  term.memory.Type("a");
  term.memory.Pause();
  term.memory.Type("b");
  ASSERT_TRUE(term.Open());
  EXPECT_EQ(console::PollKey(), "a");
  EXPECT_EQ(console::PollKey(), "");  // "b" comes after the pause
  EXPECT_EQ(console::WaitKey(), "b");
}

TEST(MemoryTerminal, AnEndingEventEndsTheWaitAfterTheKeysBeforeIt) {
  constexpr int kTerminate = 15;
  MemoryTerminal term;
  term.memory.Type("a");
  term.memory.End(kTerminate);
  term.memory.Type("b");
  ASSERT_TRUE(term.Open());
  EXPECT_EQ(console::WaitKey(), "a");
  try {
    (void)console::WaitKey();
    ADD_FAILURE() << "the wait went on past the event";
  } catch (const console::Interrupted& end) { EXPECT_EQ(end.signal, kTerminate); }
  EXPECT_THROW(console::StopIfInterrupted(), console::Interrupted);
}

TEST(MemoryTerminal, AWakeEndsAWaitForBytes) {
  MemoryBackend memory;
  std::string into;
  EXPECT_EQ(memory.WaitForBytes(0, into), terminal::Arrived::kNothing);
  memory.Wake();
  EXPECT_EQ(memory.WaitForBytes(-1, into), terminal::Arrived::kSome);
  EXPECT_EQ(into, "");
  EXPECT_EQ(memory.WaitForBytes(-1, into), terminal::Arrived::kGone);
}

TEST(MemoryTerminal, TheSessionTakesTheScreenAndGivesItBack) {
  MemoryTerminal term;
  ASSERT_TRUE(term.Open());
  EXPECT_TRUE(term.memory.Started());
  EXPECT_EQ(term.memory.Sent(), "") << "nothing goes out before the first update";
  console::MoveCursor(13, 38, false);
  console::PutText("HELLO");
  console::Flush();
  const std::string painted = term.memory.TakeSent();
  EXPECT_EQ(painted.find(kTaken + "\033[?25l\033(B\033[m\033[H\033[2J"), 0U) << "the first update clears the screen";
  EXPECT_NE(painted.find("HELLO"), std::string::npos);
  console::PutText("!");
  console::MoveCursor(2, 1, false);
  console::Flush();
  EXPECT_EQ(term.memory.TakeSent(), "!\033[2;1H") << "only the changed cell goes out";
  term.Close();
  EXPECT_FALSE(term.memory.Started());
  EXPECT_TRUE(EndsWith(term.memory.Sent(), kGivenBack)) << term.memory.Sent();
}

TEST(MemoryTerminal, AFailedSetUpGivesTheTerminalBack) {
  {
    MemoryTerminal term;
    term.memory.RefuseStart("zorps: no terminal here");
    EXPECT_FALSE(term.Open());
    EXPECT_EQ(term.session->Error(), "zorps: no terminal here");
    EXPECT_EQ(term.memory.Sent(), "");
  }
  for (const int step : {terminal::kTypeRead, terminal::kModesSet, terminal::kScreenTaken}) {
    SCOPED_TRACE(step);
    MemoryTerminal term;
    terminal::InjectSetUpFault(step);
    EXPECT_FALSE(term.Open());
    EXPECT_EQ(term.session->Error().find("zorps: cannot set up the terminal: "), 0U);
    EXPECT_FALSE(term.memory.Started());
    if (step == terminal::kScreenTaken) { EXPECT_TRUE(EndsWith(term.memory.Sent(), kGivenBack)); }
    EXPECT_THROW(console::WaitKey(), console::OutOfKeys) << "the driver stays plugged in";
  }
}

TEST(MemoryTerminal, AResizeShowsTheScreenAtTheNewSize) {
  MemoryTerminal term;
  term.memory.Resize(20, 60);
  term.memory.Type("a");  // dropped: typed while the notice shows
  term.memory.Resize(console::kShortRows, console::kCols);
  term.memory.Type("b");
  ASSERT_TRUE(term.Open());
  EXPECT_EQ(console::WaitKey(), "b");
  const std::string sent = term.memory.TakeSent();
  const std::size_t notice = sent.find("The Game of Zorps needs 80 x 24, this terminal is 60 x 20.");
  ASSERT_NE(notice, std::string::npos) << sent;
  EXPECT_NE(sent.find("\033[H\033[2J", notice), std::string::npos) << "the short screen is painted afresh";
  EXPECT_EQ(console::ShownRows(), console::kShortRows);
}

// The filler of parameters against a table, and against terminfo's own on
// the strings of the usual terminals.
TEST(FillParameters, FillsAsTerminfoDoes) {
  struct Case {
    const char* cap;
    int a, b;
    const char* filled;
  };
  const Case cases[] = {
      {"\033[%i%p1%d;%p2%dH", 2, 3, "\033[3;4H"},
      {"\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 5, 0, "\033[35m"},
      {"\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 12, 0, "\033[94m"},
      {"\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 200, 0, "\033[38;5;200m"},
      {"\033=%p1%' '%+%c%p2%' '%+%c", 1, 2, "\033=!\""},
      {"%p1%Pa%ga%ga%*%d", 7, 0, "49"},
      {"%p1%03d|%p2%x|%%", 5, 255, "005|ff|%"},
      {"%?%p1%t%?%p2%tboth%eone%;%eno%;", 1, 0, "one"},
      {"%p1%{3}%m%d%p1%{2}%/%d%p1%!%d", 7, 0, "130"},
  };
  for (const Case& c : cases) EXPECT_EQ(terminal::FillParameters(c.cap, c.a, c.b), c.filled) << c.cap;

  const char* const names[] = {"cup", "hpa", "vpa", "cuf", "cub", "setaf", "setab", "Ss"};
  for (const char* term : {"xterm-256color", "xterm", "linux", "screen", "tmux-256color", "vt100", "rxvt", "ansi"}) {
    const terminal::Terminfo description(term);
    if (description.Empty()) continue;  // not in this machine's terminfo database
    for (const char* name : names) {
      const std::string cap = description.String(name);
      for (const int a : {0, 1, 7, 8, 15, 16, 79, 255})
        EXPECT_EQ(terminal::FillParameters(cap, a, a / 2 + 3), description.Fill(cap, a, a / 2 + 3))
            << term << " " << name << " " << a;
    }
  }
}

// The table in memory is xterm-256color's, as far as the game reads it.
TEST(MemoryTerminal, ItsCapabilitiesAreXterm256colorsOwn) {
  const terminal::Terminfo xterm("xterm-256color");
  if (xterm.Empty()) GTEST_SKIP() << "no xterm-256color description here";
  const MemoryBackend memory;
  for (const char* name :
       {"cup",   "hpa",   "vpa",   "cuf",   "cub",   "cuf1",  "cub1",  "cr",   "sgr0",  "bold",  "dim",   "smul",
        "rev",   "smso",  "sitm",  "setaf", "setab", "smacs", "rmacs", "acsc", "civis", "cnorm", "clear", "ed",
        "bel",   "smcup", "rmcup", "smkx",  "rmkx",  "enacs", "Ss",    "Se",   "kcuu1", "kcud1", "kcub1", "kcuf1",
        "khome", "kend",  "kpp",   "knp",   "kdch1", "kich1", "kent",  "kf1",  "kf5",   "kf10"})
    EXPECT_EQ(memory.String(name), xterm.String(name)) << name;
  for (const char* name : {"colors", "ncv"}) EXPECT_EQ(memory.Number(name), xterm.Number(name)) << name;
  for (const char* name : {"am", "xenl"}) EXPECT_EQ(memory.Flag(name), xterm.Flag(name)) << name;
}
