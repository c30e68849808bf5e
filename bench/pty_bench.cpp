// SPDX-License-Identifier: MIT
// Start-up, key-to-screen latency and bytes per key of the game, measured
// through pseudo-terminals of our own (80 x 25, TERM=xterm-256color, a UTF-8
// locale), each against its floor measured in the same run.
//
// Start-up: from just before the game is started to the last byte of the drawn
// main menu, with the largest list the file allows (32,767 words), against a
// one-screen ncurses program (onescreen, beside this program) drawing a menu
// of the same kind, and against the same program with the C++ runtime loaded
// (onescreen_cxx); an empty list for comparison, and the bundled list as the
// player's with and without the launcher naming the bundled list.
//
// Latency: a letter and then Backspace in Your Guess, and PgDn (then PgUp,
// not counted) in the word browser on the 32,767 words, one key at a time,
// from the write of the key to the last byte of the game's answer, in turn
// with a raw echo of the same key (this program started again with --echo:
// the terminal in raw mode, every byte read written straight back) on an
// identical pseudo-terminal.
//
// Bytes: the answer to a letter, Backspace, a toggle in Possible Letters (one
// cell and three), a Down and a PgDn in the browser and the first draw of the
// play screen, against the least bytes any writer needs for the same change
// of the screen (vt::LeastBytes: the changed cells, each reached by the
// shortest move, in its colours, the cursor left where the game has it).
//
// Usage: pty_bench path/to/zorps [rounds]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "least.h"
#include "vtscreen.h"

namespace {

using Clock = std::chrono::steady_clock;
// The terminal the programs are started on, and what its description offers.
const char* gTerm = "xterm-256color";
vt::Means gMeans = vt::kXterm;
constexpr int kWords = 32767;  // the largest count the file's 16-bit field allows
constexpr const char* kMenuText = "Press number of your choice";
constexpr const char* kGuessText = "Your Guess";

double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "pty_bench: %s\n", what.c_str());
  std::exit(1);
}

// Writes a word list file of `count` distinct random words: the count, then
// groups of at most 31 words that share their first two letters.
void WriteList(const std::string& path, int count) {
  std::mt19937 rng(12);
  std::uniform_int_distribution<int> letter('A', 'Z');
  std::set<std::string> words;
  while (static_cast<int>(words.size()) < count) {
    std::string w(5, 'A');
    for (char& c : w) c = static_cast<char>(letter(rng));
    words.insert(w);
  }
  const std::vector<std::string> list(words.begin(), words.end());
  std::string bytes{static_cast<char>(count & 0xff), static_cast<char>(count >> 8)};
  for (std::size_t start = 0; start < list.size();) {
    std::size_t end = start + 1;
    while (end < list.size() && end - start < 31 && list[end].compare(0, 2, list[start], 0, 2) == 0) ++end;
    bytes += static_cast<char>(end - start);
    bytes += list[start].substr(0, 2);
    for (std::size_t i = start; i < end; ++i) bytes += list[i].substr(2);
    start = end;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
    Die("cannot write " + path);
}

// A program running on a pseudo-terminal of 80 x 25; `master` is our side.
struct Child {
  pid_t pid = -1;
  int master = -1;
};

// `bundled`, when given, is named to the game as its launcher names the
// bundled list (ZORPS_BUNDLED_LIST): the game then brings the list up to
// date with it at start, as every installed start does.
Child Start(const std::vector<std::string>& argv, const std::string& dir, const char* bundled = nullptr) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  Child c;
  c.pid = forkpty(&c.master, nullptr, nullptr, &ws);
  if (c.pid < 0) Die(std::string("forkpty: ") + std::strerror(errno));
  if (c.pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("TERM", gTerm, 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    if (bundled != nullptr) setenv("ZORPS_BUNDLED_LIST", bundled, 1);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  return c;
}

void Stop(Child& c) {
  if (c.pid > 0) {
    kill(c.pid, SIGKILL);
    waitpid(c.pid, nullptr, 0);
  }
  if (c.master >= 0) close(c.master);
  c = Child{};
}

// Reads what is there within `ms` milliseconds; appends it to `out` and
// notes the time the last byte came. False when nothing came.
bool ReadSome(int fd, int ms, std::string& out, Clock::time_point& last) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return false;
  char buf[65536];
  const ssize_t n = read(fd, buf, sizeof buf);
  if (n <= 0) return false;  // the program ended (EIO on the master)
  last = Clock::now();
  out.append(buf, static_cast<std::size_t>(n));
  return true;
}

// The text of the stream without its escape sequences (CSI and two-byte ones).
std::string Plain(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\033') {
      out += s[i];
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == '[') {
      i += 2;
      while (i < s.size() && !(s[i] >= 0x40 && s[i] <= 0x7e)) ++i;
    } else {
      ++i;
    }
  }
  return out;
}

// Reads until `text` has been shown and the program has then been quiet for
// `quietMs`; returns the time of the last byte. Gives up after 10 s.
Clock::time_point WaitDrawn(Child& c, const char* text, std::string& out, int quietMs = 300) {
  Clock::time_point last{};
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  bool seen = false;
  while (Clock::now() < deadline) {
    if (ReadSome(c.master, quietMs, out, last)) {
      if (!seen) seen = Plain(out).find(text) != std::string::npos;
    } else if (seen) {
      return last;
    }
  }
  Die(std::string("the game never showed \"") + text + "\"");
}

double StartUpUs(const std::vector<std::string>& argv, const std::string& dir, const char* bundled = nullptr) {
  std::string out;
  const auto t0 = Clock::now();
  Child c = Start(argv, dir, bundled);
  const auto drawn = WaitDrawn(c, kMenuText, out);
  Stop(c);
  return Us(drawn - t0);
}

struct Stats {
  double median, p95, min;
};

Stats Of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const auto at = [&](double q) {
    return v[std::min(v.size() - 1, static_cast<std::size_t>(std::lround(q * static_cast<double>(v.size() - 1))))];
  };
  return {at(0.5), at(0.95), v.front()};
}

// One key and its answer: the time to the first and to the last byte.
struct Answer {
  double first, last;
  std::size_t bytes;
};

// Sends `key` and reads the answer: `expect` bytes, or (expect 0) what comes
// until `quietMs` of quiet.
Answer Send(Child& c, const std::string& key, std::size_t expect, int quietMs = 100) {
  std::string out;
  Clock::time_point first{}, last{};
  const auto t0 = Clock::now();
  if (write(c.master, key.data(), key.size()) != static_cast<ssize_t>(key.size())) Die("cannot write a key");
  while (expect == 0 || out.size() < expect) {
    if (!ReadSome(c.master, expect == 0 ? (out.empty() ? 2000 : quietMs) : 2000, out, last)) {
      if (expect == 0 && !out.empty()) break;
      Die("no answer to a key");
    }
    if (first == Clock::time_point{}) first = last;
  }
  return {Us(first - t0), Us(last - t0), out.size()};
}

// A program on its pty, with a screen of our own that reads what it writes.
struct Term {
  Child child;
  vt::Screen screen{25, 80, gMeans.bce};
};

// Reads what comes until `quietMs` pass with nothing (the first byte waited
// for up to `firstMs`), onto the screen; the bytes read.
std::size_t Pump(Term& t, int firstMs, int quietMs) {
  std::string out;
  Clock::time_point last{};
  while (ReadSome(t.child.master, out.empty() ? firstMs : quietMs, out, last)) {}
  t.screen.Feed(out);
  return out.size();
}

// Reads until the screen shows `text` and the program has gone quiet.
void WaitText(Term& t, const std::string& text) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (t.screen.Text().find(text) == std::string::npos) {
    if (Clock::now() > deadline) Die("the game never showed \"" + text + "\":\n" + t.screen.Text());
    Pump(t, 100, 50);
  }
  Pump(t, 100, 100);
}

void Keys(Term& t, const std::string& keys) {
  if (write(t.child.master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) Die("cannot write a key");
}

// The bytes of the answer to `key` and the least any writer needs for the
// same change of the screen.
struct Change {
  std::size_t bytes, least;
};
Change Measure(Term& t, const std::string& key) {
  const vt::Screen before = t.screen;
  Keys(t, key);
  const std::size_t bytes = Pump(t, 2000, 150);
  return {bytes, vt::LeastBytes(before, t.screen, gMeans)};
}

int Echo() {
  termios t{};
  if (tcgetattr(STDIN_FILENO, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
  }
  char buf[256];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) return 0;
    if (write(STDOUT_FILENO, buf, static_cast<std::size_t>(n)) != n) return 1;
  }
}

constexpr const char* kPgDn = "\033[6~";
constexpr const char* kPgUp = "\033[5~";
constexpr const char* kDown = "\033[B";
constexpr const char* kBrowserText = "Del to delete, Esc to end";

// The programs and folders the start-up is measured with.
struct StartUps {
  std::string game, floor, floorCxx;  // the game, onescreen, onescreen_cxx
  std::string full, empty;            // the 32,767-word list, the empty one
  std::string installed, bundled;     // a player's copy of the bundled list, and the bundled list ("" when none)
};

// The number of starts of each program: ZORPS_BENCH_STARTS, 15 by default.
int StartCount() {
  const char* given = std::getenv("ZORPS_BENCH_STARTS");
  const int n = given != nullptr ? std::atoi(given) : 0;
  return n > 0 ? n : 15;
}

void PrintStart(const char* what, const Stats& s) {
  std::printf("  %s median %7.2f ms   95th %7.2f ms   min %7.2f ms\n", what, s.median / 1000, s.p95 / 1000,
              s.min / 1000);
}

// Start-up to the drawn menu, in turn: the full list, the empty one, the
// one-screen ncurses program, the same with the C++ runtime, and (where the
// build has the bundled list) a player's copy of it with and without the
// launcher naming the bundled list.
void MeasureStartUp(const StartUps& p) {
  const int starts = StartCount();
  const bool bundled = !p.bundled.empty();
  std::vector<double> full, empty, floor, floorCxx, installed, launched;
  for (int i = 0; i < starts; ++i) {
    full.push_back(StartUpUs({p.game}, p.full));
    empty.push_back(StartUpUs({p.game}, p.empty));
    floor.push_back(StartUpUs({p.floor}, p.empty));
    floorCxx.push_back(StartUpUs({p.floorCxx}, p.empty));
    if (!bundled) continue;
    installed.push_back(StartUpUs({p.game}, p.installed));
    launched.push_back(StartUpUs({p.game}, p.installed, p.bundled.c_str()));
  }
  const Stats sf = Of(full), se = Of(empty), so = Of(floor), sc = Of(floorCxx);
  std::printf("start-up to the drawn menu (exec to its last byte, 80 x 25 pty), %d starts each:\n", starts);
  std::printf("  with %d words: median %7.2f ms   95th %7.2f ms   min %7.2f ms   target < 100 ms\n", kWords,
              sf.median / 1000, sf.p95 / 1000, sf.min / 1000);
  PrintStart("with 0 words:    ", se);
  PrintStart("one-screen ncurses program:", so);
  PrintStart("the same with the C++ runtime (libstdc++, libm, libgcc_s):", sc);
  if (bundled) {
    PrintStart("the bundled list as the player's list:", Of(installed));
    PrintStart("the same, the launcher naming the bundled list (its check at start):", Of(launched));
  }
  std::printf("  ratio start-up / one-screen ncurses: median %5.2f x   target <= 1.2 x\n", sf.median / so.median);
  std::printf("  ratio start-up / the same with the C++ runtime: median %5.2f x\n", sf.median / sc.median);
}

// The times of the counted keys, and the sizes of the two answers.
struct Latencies {
  std::vector<double> gameLast, gameFirst, echoLast;
  std::size_t letterBytes = 0, eraseBytes = 0;
};

// The game started on `dir` and brought to Your Guess.
Child StartInGuess(const std::string& game, const std::string& dir) {
  std::string out;
  Child g = Start({game}, dir);
  WaitDrawn(g, kMenuText, out);
  out.clear();
  if (write(g.master, "1", 1) != 1) Die("cannot write a key");
  WaitDrawn(g, kGuessText, out);
  return g;
}

// The CPU time (user and system) process `pid` has used so far.
double CpuUs(pid_t pid) {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!f) return 0;
  char buf[1024];
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  // The fields after the command name (in parentheses): utime and stime are the 12th and 13th.
  const char* p = std::strrchr(buf, ')');
  unsigned long utime = 0, stime = 0;
  if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return 0;
  return static_cast<double>(utime + stime) * 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Reads and drops what `c` sends until it has been quiet for `ms`.
void Drain(Child& c, int ms) {
  std::string junk;
  Clock::time_point t;
  while (ReadSome(c.master, ms, junk, t)) {}
}

Child StartEcho(const std::string& self, const std::string& dir) {
  Child e = Start({self, "--echo"}, dir);
  usleep(200 * 1000);  // let the echo set raw mode before the first key
  Drain(e, 50);
  return e;
}

// Latency: the game in Your Guess beside a raw echo, keys sent in turn.
Latencies MeasureLatency(const std::string& game, const std::string& self, const std::string& dir, int rounds) {
  constexpr int kWarmUp = 20;  // rounds sent first and not counted
  Child g = StartInGuess(game, dir);
  Child e = StartEcho(self, dir);
  Latencies l;
  // The first letter and Backspace, with quiet to end them, give the sizes.
  l.letterBytes = Send(g, "a", 0).bytes;
  l.eraseBytes = Send(g, "\177", 0).bytes;
  for (int i = 0; i < rounds + kWarmUp; ++i) {
    const bool kept = i >= kWarmUp;
    const std::string key = (i % 2) ? "\177" : "a";
    const Answer a = Send(g, key, key == "a" ? l.letterBytes : l.eraseBytes);
    const Answer b = Send(e, key, 1);
    if (kept) {
      l.gameLast.push_back(a.last);
      l.gameFirst.push_back(a.first);
      l.echoLast.push_back(b.last);
    }
  }
  {
    // Nothing may follow the answers counted.
    std::string extra;
    Clock::time_point t;
    if (ReadSome(g.master, 100, extra, t)) Die("the game sent more than its answers");
  }
  Stop(e);
  Stop(g);
  return l;
}

void PrintLatency(const Latencies& l, int rounds) {
  const Stats gl = Of(l.gameLast), gf = Of(l.gameFirst), el = Of(l.echoLast);
  std::printf("\nkey-to-screen latency through an 80 x 25 pty, %d keys (a letter, then Backspace, in Your Guess;\n",
              rounds);
  std::printf("answers of %zu and %zu bytes) in turn with a raw echo of each key:\n", l.letterBytes, l.eraseBytes);
  std::printf("  game, to the last byte:  median %7.1f us   95th %7.1f us\n", gl.median, gl.p95);
  std::printf("  game, to the first byte: median %7.1f us   95th %7.1f us\n", gf.median, gf.p95);
  std::printf("  raw echo:                median %7.1f us   95th %7.1f us\n", el.median, el.p95);
  std::printf("  ratio game / echo:       median %7.2f x    95th %7.2f x    target <= 1.25 x\n", gl.median / el.median,
              gl.p95 / el.p95);
}

// The game on `dir` at the word browser.
Term StartInBrowser(const std::string& game, const std::string& dir) {
  Term b{Start({game}, dir)};
  WaitText(b, kMenuText);
  Keys(b, "3");
  WaitText(b, "Enter number of your choice");
  Keys(b, "1");
  WaitText(b, kBrowserText);
  return b;
}

// Latency of PgDn in the browser on the full list, in turn with a raw echo
// of the same key; a PgUp after each brings the page back (not counted). The
// two answers are the same every time: their sizes, taken once with quiet to
// end them, end each read as soon as the last byte is in.
void MeasurePageLatency(const std::string& game, const std::string& self, const std::string& dir, int rounds) {
  constexpr int kWarmUp = 10;
  Term b = StartInBrowser(game, dir);
  Child e = StartEcho(self, dir);
  const std::size_t downBytes = Send(b.child, kPgDn, 0).bytes;
  const std::size_t upBytes = Send(b.child, kPgUp, 0).bytes;
  std::vector<double> page, echo;
  const double cpuBefore = CpuUs(b.child.pid);
  for (int i = 0; i < rounds + kWarmUp; ++i) {
    const Answer down = Send(b.child, kPgDn, downBytes);
    const Answer echoed = Send(e, kPgDn, std::strlen(kPgDn));
    Send(b.child, kPgUp, upBytes);
    if (i >= kWarmUp) {
      page.push_back(down.last);
      echo.push_back(echoed.last);
    }
  }
  {
    // Nothing may follow the answers counted.
    std::string extra;
    Clock::time_point t;
    if (ReadSome(b.child.master, 100, extra, t)) Die("the browser sent more than its answers");
  }
  const double cpu = (CpuUs(b.child.pid) - cpuBefore) / (2.0 * (rounds + kWarmUp));
  Stop(e);
  Stop(b.child);
  const Stats p = Of(page), ec = Of(echo);
  std::printf("\nkey-to-screen latency of PgDn in the word browser, %d words, %d pages, in turn with a raw echo:\n",
              kWords, rounds);
  std::printf("  PgDn, to the last byte:  median %7.1f us   95th %7.1f us\n", p.median, p.p95);
  std::printf("  raw echo of PgDn:        median %7.1f us   95th %7.1f us\n", ec.median, ec.p95);
  std::printf("  ratio PgDn / echo:       median %7.2f x    95th %7.2f x    target <= 1.6 x\n", p.median / ec.median,
              p.p95 / ec.p95);
  std::printf("  the game's CPU per page (user and system, PgDn and PgUp alike): %.0f us\n", cpu);
}

void PrintChange(const char* what, const Change& c, double target) {
  // Lines of the second terminal name it first, so that a script finds each.
  const bool first = std::strcmp(gTerm, "xterm-256color") == 0;
  std::printf("  %s%-42s %6zu   least %6zu   ratio %5.2f x", first ? "" : "tmux-256color ", what, c.bytes, c.least,
              static_cast<double>(c.bytes) / static_cast<double>(c.least ? c.least : 1));
  if (target > 0) std::printf("   target <= %.2f x", target);
  std::printf("\n");
}

// The bytes from the start to the drawn main menu (the largest list: its
// load may show a screen first) against the least that draws the menu on
// a blank terminal.
void MeasureMenu(const std::string& game, const std::string& dir, double target) {
  Term g{Start({game}, dir)};
  const vt::Screen blank = g.screen;
  std::size_t bytes = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (g.screen.Text().find(kMenuText) == std::string::npos) {
    if (Clock::now() > deadline) Die("the game never showed its menu");
    bytes += Pump(g, 100, 50);
  }
  bytes += Pump(g, 100, 200);
  PrintChange("bytes for the whole main menu (start-up):", {bytes, vt::LeastBytes(blank, g.screen, gMeans)}, target);
  Stop(g.child);
}

// Bytes per key against the least for the same change of the screen, on
// the terminal `gTerm` is.
void MeasureBytes(const std::string& game, const std::string& full, const std::string& one) {
  constexpr double kKeyTarget = 1.3, kScreenTarget = 1.1;
  std::printf("\nbytes per key on %s (the answer, the least any writer needs for the same change, their ratio):\n",
              gTerm);
  {
    Term g{Start({game}, full)};
    WaitText(g, kMenuText);
    const Change screen = Measure(g, "1");
    WaitText(g, kGuessText);
    const Change letter = Measure(g, "a");
    const Change erase = Measure(g, "\177");
    PrintChange("bytes for one letter typed in Your Guess:", letter, kKeyTarget);
    PrintChange("bytes for Backspace in Your Guess:", erase, kKeyTarget);
    PrintChange("bytes for the full play screen (first draw):", screen, kScreenTarget);
    Stop(g.child);
  }
  MeasureMenu(game, full, kScreenTarget);
  {
    // HELLO the one word: QUERY shares one letter with it, QUICK none.
    Term g{Start({game}, one)};
    WaitText(g, kMenuText);
    Keys(g, "1");
    WaitText(g, kGuessText);
    for (const char* word : {"QUERY", "QUICK"}) {
      Keys(g, std::string(word) + "\r");
      WaitText(g, "Add it to the dictionary?");
      const Change entered = Measure(g, "y");
      WaitText(g, std::string(word) + (word[2] == 'E' ? "   1" : "   0"));
      if (word[2] == 'I') PrintChange("bytes for entering a guess (QUICK, Y to add it):", entered, kKeyTarget);
    }
    Keys(g, "\t");
    WaitText(g, "Enter letter, Backspace to erase");
    Keys(g, "\t");
    WaitText(g, "Enter letter to change");
    PrintChange("bytes for a letter-box toggle, Z (1 cell):", Measure(g, "z"), kKeyTarget);
    PrintChange("bytes for a letter-box toggle, Q (3 cells):", Measure(g, "q"), kKeyTarget);
    Stop(g.child);
  }
  {
    Term b = StartInBrowser(game, full);
    PrintChange("bytes for a browser move (Down):", Measure(b, kDown), kKeyTarget);
    PrintChange("bytes for a browser page (PgDn):", Measure(b, kPgDn), 0);
    Stop(b.child);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--echo") == 0) return Echo();
  if (argc < 2) {
    std::fprintf(stderr, "usage: pty_bench path/to/zorps [rounds]\n");
    return 2;
  }
  const std::string game = std::filesystem::absolute(argv[1]).string();
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 500;
  if (rounds < 1) {
    std::fprintf(stderr, "pty_bench: the rounds must be a number above 0\n");
    return 2;
  }
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::filesystem::path benchDir = std::filesystem::path(self).parent_path();
  StartUps startUps{game, (benchDir / "onescreen").string(), (benchDir / "onescreen_cxx").string(), {}, {}, {}, {}};
  std::string tmpl = (std::filesystem::temp_directory_path() / "zorps-pty-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) Die("cannot make a temporary folder");
  const std::string full = tmpl + "/full", empty = tmpl + "/empty", one = tmpl + "/one";
  const std::string installed = tmpl + "/installed";
  for (const std::string& d : {full, empty, one, installed}) std::filesystem::create_directory(d);
  // The bundled list beside the game (the build's copy), as the launcher names it.
  const std::filesystem::path bundled = std::filesystem::path(game).parent_path() / "ZWORDS.ZOR";
  if (std::filesystem::is_regular_file(bundled)) {
    std::filesystem::copy_file(bundled, installed + "/ZWORDS.ZOR");
    startUps.bundled = bundled.string();
  }
  startUps.full = full;
  startUps.empty = empty;
  startUps.installed = installed;
  WriteList(full + "/ZWORDS.ZOR", kWords);
  WriteList(empty + "/ZWORDS.ZOR", 0);
  {
    std::FILE* f = std::fopen((one + "/ZWORDS.ZOR").c_str(), "wb");
    const char hello[] = "\001\000\001HELLO";  // one word: HELLO is the secret
    if (!f || std::fwrite(hello, 1, sizeof hello - 1, f) != sizeof hello - 1 || std::fclose(f) != 0)
      Die("cannot write the one-word list");
  }
  // ZORPS_BENCH_PAGES=1 runs the PgDn latency alone (to profile the game at it).
  const bool pagesOnly = std::getenv("ZORPS_BENCH_PAGES") != nullptr;
  // ZORPS_BENCH_BYTES=1 measures the bytes alone, ZORPS_BENCH_START=1 the start-up alone.
  const bool bytesOnly = std::getenv("ZORPS_BENCH_BYTES") != nullptr;
  if (std::getenv("ZORPS_BENCH_START") != nullptr) {
    MeasureStartUp(startUps);
    std::filesystem::remove_all(tmpl);
    return 0;
  }
  if (!pagesOnly && !bytesOnly) {
    MeasureStartUp(startUps);
    PrintLatency(MeasureLatency(game, self, full, rounds), rounds);
  }
  if (!bytesOnly) MeasurePageLatency(game, self, full, rounds / 2 > 0 ? rounds / 2 : 1);
  if (!pagesOnly) {
    MeasureBytes(game, full, one);
    gTerm = "tmux-256color";
    gMeans = vt::kTmux;
    MeasureBytes(game, full, one);
  }
  std::filesystem::remove_all(tmpl);
  return 0;
}
