// SPDX-License-Identifier: MIT
// The text console: an 80 x 25 screen of code page 437 cells with colours, a
// cursor and a keyboard. The model here is the truth; the terminal driver only
// mirrors it onto a real terminal, and tests read it back directly.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/colours.h"

namespace console {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
// The rows of a terminal one row short of the screen (80 x 24, where most
// terminals open): it shows the model less one spare row.
inline constexpr int kShortRows = kRows - 1;

// Key codes as the game sees them.
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;
inline constexpr char kBell = 7;
// Scan codes of extended keys (they arrive as "\0" + scan code).
inline constexpr char kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80, kPgDn = 81,
                      kIns = 82, kDel = 83;

// An extended key as a two-character key.
std::string Extended(char scan);

struct Cell {
  unsigned char ch = ' ';
  int fg = colour::LightGrey;
  int bg = colour::Black;
  colour::Mark mark = colour::Mark::kNone;
  bool operator==(const Cell&) const = default;
};

// Thrown by a wait for a key when a test's key script has run out.
struct OutOfKeys : std::runtime_error {
  OutOfKeys() : std::runtime_error("key script ran out") {}
};

// Thrown by a wait for a key when SIGINT, SIGTERM, SIGHUP or SIGQUIT arrived.
struct Interrupted {
  int signal;
};

// Screen operations.
void ClearScreen();
void SetColour(int fg, int bg);
void SetColour(int fg, int bg, int border);
// The mark of the cells written next, until the next SetColour.
void SetMark(colour::Mark mark);
void MoveCursor(int row, int col, bool visible);
void PutText(std::string_view text);
void PutLine(std::string_view text = {});
void PutNumber(int n);
void PutNumberField(std::string_view tmpl, int n);

// Keyboard operations.
std::string PollKey();  // "" when no key waits
std::string WaitKey();  // blocks until a key arrives, returns it whole
char WaitChar();        // one character; an extended key gives 0, then its scan code
std::string InputLine(std::string_view prompt);

// Reading the model back. Outside the screen CellAt gives Cell{}, a blank
// light grey on black.
Cell CellAt(int row, int col);
// A whole row (1 to kRows), its cells in column order: for the driver, which
// compares the model with what the terminal shows at every wait.
const std::array<Cell, kCols>& RowAt(int row);
std::string TextAt(int row, int col, int length);
int CursorRow();
int CursorCol();
bool CursorVisible();
int Foreground();
int Background();
int Border();
int BellCount();
unsigned long Generation();  // changes whenever anything visible changes
std::string DumpText();      // 25 lines of 80 characters
std::string DumpColours();   // 25 lines of 80 "fg/bg" hex pairs

// How many rows the terminal shows: kRows, or kShortRows on a terminal one
// row short. The driver sets it at start and at every resize; kRows until
// then. On a short terminal a line end on row kShortRows scrolls the rows
// above it, so lines that scroll never need the row the terminal lacks.
void SetShownRows(int rows);
int ShownRows();
// The model row the terminal does without, 0 when it shows every row: the
// lowest row that holds nothing but frame lines and blanks and not the shown
// cursor (row kRows on most screens, the bottom frame line of the message
// line). Where no row is spare, row 1, the oldest line of a scrolled screen.
int HiddenRow();

// Keys for tests: the script is consumed before the driver is asked. A
// kPause entry stands for a moment in which no key waits: PollKey gives ""
// for it, so keys after it count as typed later (after a drain of waiting keys).
inline constexpr char kPause[] = "\x01pause";
void QueueKeys(const std::vector<std::string>& keys);
bool KeysLeft();
// Back to the state at program start (blank light grey on black screen,
// empty key queue, no bells, every row shown).
void Reset();

// Brings the terminal up to date with the model now, before something that
// may take long (a wait for a lock, a save's writes, a large load), so that
// its progress text is seen meanwhile; the waits for keys do it by themselves.
void Flush();
int FlushCount();  // how often Flush ran since Reset (tests)

// Throws Interrupted when a signal has asked the program to end: for work
// that a signal cut short (a wait for a lock), which must end the program as
// that signal does rather than be told as a failure of its own.
void StopIfInterrupted();

// The terminal driver plugs in here; without one, waits throw OutOfKeys.
struct Driver {
  virtual std::string ReadKey(bool wait) = 0;
  virtual void Bell() = 0;
  virtual void Flush() {}              // copies the model onto the terminal
  virtual void StopIfInterrupted() {}  // throws Interrupted for a signal caught
  virtual ~Driver() = default;
};
void SetDriver(Driver* driver);

}  // namespace console
