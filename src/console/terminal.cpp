// SPDX-License-Identifier: MIT
#include "console/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "console/keydecode.h"
#include "console/looks.h"
#include "console/signals.h"
#include "console/termcheck.h"

namespace terminal {
namespace {

// Everything the driver keeps, in one place.
struct State {
  SCREEN* screen = nullptr;  // ncurses' screen while open
  bool utf8 = false;         // the locale's characters are UTF-8
  // The model's cells as last sent to the terminal, to send only changes.
  std::array<std::array<console::Cell, console::kCols>, console::kRows> shown{};
  bool fullRepaint = true;               // send every cell at the next mirror
  int shownHidden = -1;                  // model row left out at the last mirror, 0 for none
  unsigned long shownGeneration = ~0UL;  // model generation last mirrored
  int shownBorder = -1;                  // border colour last painted around the screen
  int shownCursor = -1;                  // curs_set value last sent
  std::string blockCursor;               // steady block cursor, when the terminal can set the shape
  std::string normalCursor;              // the terminal's own cursor shape
  std::string crashRestore;              // what undoes the screen's modes after a crash
  int oldRows = 0, oldCols = 0;          // the size before the game asked for a larger one
  int askedRows = 0, askedCols = 0;      // the size the game asked for
  bool askedForSize = false;             // the game sent the resize request
  KeyInput input;                        // bytes read from the keyboard, not yet a key
  // The terminal's own key strings (from terminfo) and their KEY_ codes.
  KeyStrings keyStrings;
};

State s;

// One row short still plays: the terminal shows the model less a spare row.
bool TooSmall() { return LINES < console::kShortRows || COLS < console::kCols; }

// The rows of the model the terminal shows at its size.
int RowsShown() { return LINES >= console::kRows ? console::kRows : console::kShortRows; }

// Writes `text` from screen line `y` on, broken at blanks into lines no wider
// than the terminal (a word longer than a line is cut). The next free line.
int PutWrapped(int y, const std::string& text) {
  std::size_t from = 0;
  while (from < text.size() && y < LINES) {
    std::size_t end = text.size();
    if (end - from > static_cast<std::size_t>(COLS)) {
      const std::size_t blank = text.rfind(' ', from + static_cast<std::size_t>(COLS));
      end = (blank != std::string::npos && blank > from) ? blank : from + static_cast<std::size_t>(COLS);
    }
    mvaddnstr(y++, 0, text.c_str() + from, static_cast<int>(end - from));
    from = end;
    while (from < text.size() && text[from] == ' ') ++from;
  }
  return y;
}

void PaintNotice() {
  erase();
  char line[160];
  std::snprintf(line, sizeof line, "The Game of Zorps needs %d x %d, this terminal is %d x %d.", console::kCols,
                console::kShortRows, COLS, LINES);
  PutWrapped(PutWrapped(0, line), "Make the window larger to go on, or press Ctrl+C to quit.");
  curs_set(0);
  s.shownCursor = 0;
  wnoutrefresh(stdscr);
  doupdate();
}

// Copies what changed in the model onto the terminal.
void Mirror() {
  if (TooSmall()) {
    if (s.fullRepaint) PaintNotice();
    s.fullRepaint = false;
    s.shownGeneration = ~0UL;
    s.shownBorder = -1;
    return;
  }
  if (console::Generation() == s.shownGeneration && !s.fullRepaint) return;
  const int rows = RowsShown();
  const int top = (LINES - rows) / 2;
  const int left = (COLS - console::kCols) / 2;
  // On a terminal one row short the spare row is left out and the rows
  // below it move up one. When another row becomes the spare one, the rows
  // between the two move: every cell goes to ncurses again, which sends only
  // what differs from what the terminal shows.
  const int hidden = console::HiddenRow();
  if (hidden != s.shownHidden) s.fullRepaint = true;
  s.shownHidden = hidden;
  const auto lineOf = [&](int r) { return top + r - 1 - (hidden != 0 && r > hidden ? 1 : 0); };
  if (s.fullRepaint || s.shownBorder != console::Border()) {
    // The area around the screen shows the border colour.
    const console::Cell edge{' ', colour::LightGrey, console::Border()};
    for (int y = 0; y < LINES; ++y)
      for (int x = 0; x < COLS; ++x)
        if (y < top || y >= top + rows || x < left || x >= left + console::kCols) PutCell(y, x, edge, s.utf8);
    s.shownBorder = console::Border();
  }
  for (int r = 1; r <= console::kRows; ++r) {
    if (r == hidden) continue;
    const auto& row = console::RowAt(r);
    auto& shownRow = s.shown[r - 1];
    // Most rows are unchanged after a key: one comparison of the whole row.
    if (!s.fullRepaint && shownRow == row) continue;
    for (int c = 1; c <= console::kCols; ++c) {
      const console::Cell& cell = row[c - 1];
      auto& old = shownRow[c - 1];
      if (s.fullRepaint || !(old == cell)) {
        PutCell(lineOf(r), left + c - 1, cell, s.utf8);
        old = cell;
      }
    }
  }
  s.fullRepaint = false;
  s.shownGeneration = console::Generation();
  const int want = console::CursorVisible() ? 1 : 0;
  if (want != s.shownCursor) {
    curs_set(want);
    if (want && !s.blockCursor.empty()) putp(s.blockCursor.c_str());
    s.shownCursor = want;
  }
  const int col = console::CursorCol() > console::kCols ? console::kCols : console::CursorCol();
  // A hidden cursor may stand on the spare row: it goes to the line below.
  const int cursorLine = lineOf(console::CursorRow() == hidden ? hidden + 1 : console::CursorRow());
  move(cursorLine < top + rows ? cursorLine : top + rows - 1, left + col - 1);
  wnoutrefresh(stdscr);
  doupdate();
}

// Paints everything again at the next mirror, clearing the terminal first
// (after a resize, or when the player asks with Ctrl+L).
void RepaintAll() {
  clearok(curscr, TRUE);
  s.fullRepaint = true;
  s.shownCursor = -1;
}

void ApplyResize() {
  TakeResized();  // the size taken now answers every resize signalled so far
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resize_term(ws.ws_row, ws.ws_col);
  console::SetShownRows(RowsShown());
  RepaintAll();
}

// ---- Keys ----------------------------------------------------------------

void CheckSignals() {
  if (CaughtSignal() != 0) throw console::Interrupted{CaughtSignal()};
  if (TakeResized()) ApplyResize();
  if (TakeResumed()) {
    // ncurses gives the terminal back at Ctrl+Z (keypad mode off) and takes it
    // again on the way back, repainting, but leaves turning the keypad mode on
    // to its next read of a key, and keys are not read through ncurses.
    keypad(stdscr, TRUE);
    // The window may have changed size while the game was stopped, and the
    // SIGWINCH went to the shell then: take the size as it is now.
    ApplyResize();
  }
}

// Waits up to `ms` (-1: for ever) for keyboard bytes or a signal, and reads
// the bytes that came. False when the time ran out with none.
bool WaitForBytes(int ms) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}};
  const int n = poll(fds, 2, ms);
  if (n < 0 && errno != EINTR) throw console::Interrupted{SIGHUP};
  if (n <= 0) return n < 0;  // a signal: look at it before waiting on
  if (fds[1].revents & POLLIN) DrainWakePipe();
  if (fds[0].revents & POLLIN) {
    char buf[4096];  // a tty hands out at most its 4 KiB buffer: a paste comes in few reads
    const ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
    // The terminal has gone away: end as on a hangup.
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) throw console::Interrupted{SIGHUP};
    if (got > 0) s.input.Add(std::string_view(buf, static_cast<std::size_t>(got)));
    return true;
  }
  // Hung up without bytes: end as on a hangup rather than poll on a
  // descriptor that stays ready forever.
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw console::Interrupted{SIGHUP};
  return true;
}

// The next key from the keyboard; with `wait` false, "" when no key is there.
// Bytes that begin a key are waited for a moment in either case.
std::string ReadKey(bool wait) {
  bool timedOut = false;
  for (;;) {
    CheckSignals();
    if (wait) Mirror();
    if (s.input.Pending()) {
      const Decoded d = s.input.Next(timedOut, s.utf8, s.keyStrings);
      if (d.kind == Decoded::Kind::kMore) {
        timedOut = !WaitForBytes(d.waitMs);
        continue;
      }
      timedOut = false;
      if (d.kind == Decoded::Kind::kRepaint) {
        RepaintAll();
        Mirror();
        continue;
      }
      if (TooSmall()) continue;  // keys typed while the notice shows are dropped
      if (!d.key.empty()) return d.key;
      continue;
    }
    // Nothing read yet: take what is there now, or wait for it.
    if (!WaitForBytes(wait ? -1 : 0) && !wait) return {};
  }
}

struct NcursesDriver : console::Driver {
  std::string ReadKey(bool wait) override { return terminal::ReadKey(wait); }
  void Bell() override {
    if (s.screen) beep();
  }
  void Flush() override {
    if (s.screen) Mirror();
  }
  void StopIfInterrupted() override {
    if (CaughtSignal() != 0) throw console::Interrupted{CaughtSignal()};
  }
};

NcursesDriver driver;

// ---- Opening and closing -------------------------------------------------

// Asks a terminal too small to play in (under 80 x 24) to grow to at least
// 80 x 25, the whole screen, keeping a size it already has beyond that (the
// xterm window-size request; many terminals honour it, the rest ignore it),
// and remembers the old size to ask for again at the end. A terminal one row
// short plays as it is and is asked nothing.
void AskForGameSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || (ws.ws_row >= console::kShortRows && ws.ws_col >= console::kCols))
    return;
  s.oldRows = ws.ws_row;
  s.oldCols = ws.ws_col;
  s.askedRows = ws.ws_row > console::kRows ? ws.ws_row : console::kRows;
  s.askedCols = ws.ws_col > console::kCols ? ws.ws_col : console::kCols;
  s.askedForSize = true;
  std::fprintf(stdout, "\033[8;%d;%dt", s.askedRows, s.askedCols);
  std::fflush(stdout);
}

bool StartCurses(std::string& error) {
  // The size comes from the terminal itself: LINES and COLUMNS left in the
  // environment by a shell or a script may be stale, and ncurses would
  // otherwise prefer them (use_env's default) to the real size.
  use_tioctl(TRUE);
  s.screen = newterm(nullptr, stdout, stdin);
  if (!s.screen) {
    error = UnusableTerminal();
    return false;
  }
  // Keys come one at a time and unechoed; Ctrl+C, Ctrl+\ and Ctrl+Z still
  // raise their signals. nonl: Enter arrives as the CR it sends.
  cbreak();
  noecho();
  nonl();
  // Sends the terminal's keypad-transmit string, which its key strings assume
  // (arrows as ESC O A). Keys are read and decoded here, not by ncurses.
  keypad(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  // ncurses stops an update half way when keys are waiting and finishes it at
  // its next read; keys are not read through ncurses, so it must not stop.
  typeahead(-1);
  // Until its screen has once been given back and taken again, ncurses
  // flushes its output at every cursor move, so one update went out in two or
  // three writes, each a wake-up of the terminal. Giving the screen back and
  // taking it again now, before anything is drawn, makes an update one write.
  // Taking it back leaves the keypad mode off (as after Ctrl+Z).
  endwin();
  doupdate();
  keypad(stdscr, TRUE);
  return true;
}

void ReadCursorShapes() {
  constexpr int kSteadyBlock = 2;  // the DECSCUSR shape number Ss takes
  const std::string set = Capability("Ss");
  s.blockCursor = set.empty() ? std::string() : std::string(tiparm(set.c_str(), kSteadyBlock));
  s.normalCursor = Capability("Se");
}

bool Open(std::string& error) {
  if (!CheckStreams(error)) return false;
  std::setlocale(LC_ALL, "");
  s.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!CheckTerminalType(error, s.crashRestore)) return false;
  if (!CatchSignals(error)) return false;
  ArmCrashRestore(STDOUT_FILENO, s.crashRestore);
  AskForGameSize();
  if (!StartCurses(error)) return false;
  SetUpColours();
  ReadCursorShapes();
  s.keyStrings = ReadKeyStrings(Capability);
  s.fullRepaint = true;
  s.shownCursor = -1;
  s.shownHidden = -1;
  s.input.Clear();
  console::SetShownRows(RowsShown());
  console::SetDriver(&driver);
  return true;
}

void Close() {
  console::SetDriver(nullptr);
  console::SetShownRows(console::kRows);
  if (s.screen) {
    // Where the terminal has no alternate screen, what is painted last stays
    // under the shell's prompt: make that a blank light grey on black screen
    // (pair 0), whichever way the game ended.
    attrset(A_NORMAL);
    bkgdset(' ');
    clear();
    wnoutrefresh(stdscr);
    doupdate();
    if (!s.normalCursor.empty()) putp(s.normalCursor.c_str());
    curs_set(1);
    endwin();
    delscreen(s.screen);
    s.screen = nullptr;
  }
  if (s.askedForSize) {
    // Only while the window still has the size the game asked for: one the
    // player has made larger or smaller since is the player's choice.
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row == s.askedRows && ws.ws_col == s.askedCols)
      std::fprintf(stdout, "\033[8;%d;%dt", s.oldRows, s.oldCols);
    s.askedForSize = false;
  }
  std::fflush(stdout);
  ReleaseSignals();
  s.input.Clear();
}

}  // namespace

Session::Session() { opened_ = Open(error_); }

Session::~Session() { Close(); }

}  // namespace terminal
