// SPDX-License-Identifier: MIT
#include "console/terminal.h"

#include <array>
#include <clocale>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "console/backend/backend.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keydecode.h"
#include "console/locale.h"
#include "console/looks.h"
#include "console/paint.h"
#include "console/writer.h"

namespace terminal {
namespace {

// Everything the driver keeps, in one place.
struct State {
  Backend* backend = nullptr;  // the terminal, while a session is open
  bool open = false;           // the game holds the terminal
  int setUpFault = 0;          // the step of the set-up a test makes fail, 0 for none
  bool utf8 = false;           // the locale's characters are UTF-8
  int height = 0, width = 0;   // the terminal's size (lines, columns)
  TermStrings strings;         // the terminal's own strings
  Writer writer;               // composes each update's bytes
  // What each cell of the terminal shows now, line by line.
  std::vector<TermCell> image;
  // The model's cells as last mirrored, to look only at rows that changed.
  std::array<std::array<console::Cell, console::kCols>, console::kRows> shown{};
  bool fullRepaint = true;               // clear the terminal and send every cell at the next mirror
  int shownHidden = -1;                  // model row left out at the last mirror, 0 for none
  unsigned long shownGeneration = ~0UL;  // model generation last mirrored
  int shownBorder = -1;                  // border colour last painted around the screen
  std::string blockCursor;               // steady block cursor, when the terminal can set the shape
  std::string normalCursor;              // the terminal's own cursor shape
  KeyInput input;                        // bytes read from the keyboard, not yet a key
  std::string read;                      // the bytes of one read, its room kept for the next
  // The terminal's own key strings (from terminfo) and their key codes.
  KeyStrings keyStrings;
};

State Tty;

bool Send(std::string_view bytes) { return Tty.backend->Send(bytes); }

// One row short still plays: the terminal shows the model less a spare row.
bool TooSmall() { return Tty.height < console::kShortRows || Tty.width < console::kCols; }

// The rows of the model the terminal shows at its size.
int RowsShown() { return Tty.height >= console::kRows ? console::kRows : console::kShortRows; }

// What the terminal shows after a clear: blanks in its own colours.
const TermCell kCleared{};

// Forgets what the terminal shows: it is cleared at the next update.
void ResetImage() {
  const std::size_t cells = static_cast<std::size_t>(Tty.height) * static_cast<std::size_t>(Tty.width);
  Tty.image.assign(cells, kCleared);
}

// Puts `cell` at line `y`, column `x` where the terminal shows another.
void Update(int y, int x, const TermCell& cell) {
  terminal::Update(Tty.writer, &Tty.image[static_cast<std::size_t>(y) * static_cast<std::size_t>(Tty.width)], y, x,
                   cell);
}

// Clears the terminal for a full repaint: where it erases in the colour set,
// in the background most of the model's cells have, so that only the others
// need sending.
void ClearForRepaint(const ShownTables& tables) {
  std::array<int, kBackgrounds> count{};
  for (int r = 1; r <= console::kRows; ++r)
    for (const console::Cell& c : console::RowAt(r)) ++count[static_cast<std::size_t>(c.bg & (kBackgrounds - 1))];
  int most = 0;
  for (int bg = 1; bg < kBackgrounds; ++bg)
    if (count[static_cast<std::size_t>(bg)] > count[static_cast<std::size_t>(most)]) most = bg;
  // A blank's foreground does not show: none is set.
  const TermCell blank = Erased(ShownFrom(tables, console::Cell{' ', colour::LightGrey, most}, Tty.utf8).pen);
  ResetImage();
  if (Tty.writer.ClearIn(blank.pen)) Tty.image.assign(Tty.image.size(), blank);
}

// The notice of a terminal too small: `text` from line `y` on, broken at
// blanks into lines no wider than the terminal (a word longer than a line is
// cut). The next free line.
int PutWrapped(int y, const std::string& text) {
  std::size_t from = 0;
  while (from < text.size() && y < Tty.height) {
    std::size_t end = text.size();
    if (end - from > static_cast<std::size_t>(Tty.width)) {
      const std::size_t blank = text.rfind(' ', from + static_cast<std::size_t>(Tty.width));
      end = (blank != std::string::npos && blank > from) ? blank : from + static_cast<std::size_t>(Tty.width);
    }
    for (std::size_t i = from; i < end; ++i) {
      TermCell c;
      c.bytes[0] = text[i];
      Tty.writer.Put(y, static_cast<int>(i - from), c);
    }
    ++y;
    from = end;
    while (from < text.size() && text[from] == ' ') ++from;
  }
  return y;
}

void PaintNotice() {
  Tty.writer.ShowCursor(false, {});
  Tty.writer.Clear();
  char line[160];
  std::snprintf(line, sizeof line, "The Game of Zorps needs %d x %d, this terminal is %d x %d.", console::kCols,
                console::kShortRows, Tty.width, Tty.height);
  PutWrapped(PutWrapped(0, line), "Make the window larger to go on, or press Ctrl+C to quit.");
  Send(Tty.writer.Take());
}

void RepaintAll();

// Copies what changed in the model onto the terminal, in one write.
void Mirror() {
  if (TooSmall()) {
    if (Tty.fullRepaint) PaintNotice();
    Tty.fullRepaint = false;
    Tty.shownGeneration = ~0UL;
    Tty.shownBorder = -1;
    return;
  }
  if (console::Generation() == Tty.shownGeneration && !Tty.fullRepaint) return;
  const int rows = RowsShown();
  const int top = (Tty.height - rows) / 2;
  const int left = (Tty.width - console::kCols) / 2;
  const bool visible = console::CursorVisible();
  // A cursor that goes away goes before the cells are drawn.
  if (!visible) Tty.writer.ShowCursor(false, {});
  const ShownTables& tables = Tables();
  if (Tty.fullRepaint) ClearForRepaint(tables);
  // On a terminal one row short the spare row is left out and the rows
  // below it move up one. When another row becomes the spare one, the rows
  // between the two move: every row is looked at again, and only what
  // differs from what the terminal shows is sent.
  const int hidden = console::HiddenRow();
  const bool everyRow = Tty.fullRepaint || hidden != Tty.shownHidden;
  Tty.shownHidden = hidden;
  const auto lineOf = [&](int r) { return top + r - 1 - (hidden != 0 && r > hidden ? 1 : 0); };
  if (Tty.fullRepaint || Tty.shownBorder != console::Border()) {
    // The area around the screen shows the border colour.
    const TermCell edge = Shown(console::Cell{' ', colour::LightGrey, console::Border()}, Tty.utf8);
    for (int y = 0; y < Tty.height; ++y) {
      const bool outside = y < top || y >= top + rows;
      for (int x = 0; x < Tty.width; ++x)
        if (outside || x < left || x >= left + console::kCols) Update(y, x, edge);
    }
    Tty.shownBorder = console::Border();
  }
  std::array<TermCell, console::kCols> want;
  for (int r = 1; r <= console::kRows; ++r) {
    if (r == hidden) continue;
    const auto& row = console::RowAt(r);
    auto& shownRow = Tty.shown[static_cast<std::size_t>(r - 1)];
    // Most rows are unchanged after a key: one comparison of the whole row.
    if (!everyRow && shownRow == row) continue;
    const int y = lineOf(r);
    for (std::size_t c = 0; c < want.size(); ++c) want[c] = ShownFrom(tables, row[c], Tty.utf8);
    PaintSpan(Tty.writer, &Tty.image[static_cast<std::size_t>(y) * static_cast<std::size_t>(Tty.width)], y, left,
              want.data(), console::kCols);
    shownRow = row;
  }
  Tty.fullRepaint = false;
  Tty.shownGeneration = console::Generation();
  const int col = console::CursorCol() > console::kCols ? console::kCols : console::CursorCol();
  // A hidden cursor may stand on the spare row: it goes to the line below.
  const int cursorLine = lineOf(console::CursorRow() == hidden ? hidden + 1 : console::CursorRow());
  Tty.writer.MoveTo(cursorLine < top + rows ? cursorLine : top + rows - 1, left + col - 1);
  if (visible) Tty.writer.ShowCursor(true, Tty.blockCursor);
  // An update cut short leaves the terminal unknown: the next one paints all.
  if (!Send(Tty.writer.Pending())) RepaintAll();
  Tty.writer.Drop();
}

// Paints everything again at the next mirror, clearing the terminal first
// (after a resize, or when the player asks with Ctrl+L): nothing of what the
// terminal shows, of its cursor or its colours is taken as known.
void RepaintAll() {
  Tty.fullRepaint = true;
  Tty.writer.Forget();
}

// The terminal's size as it says, as far as the game uses it; the old one
// where it does not say.
void ReadSize() {
  int rows = 0, cols = 0;
  if (Tty.backend->Size(rows, cols)) {
    const TermSize size = UsableSize(rows, cols);
    Tty.height = size.rows;
    Tty.width = size.cols;
  }
  Tty.writer.SetSize(Tty.height, Tty.width);
  ResetImage();
}

void ApplyResize() {
  Tty.backend->TakeResized();  // the size taken now answers every resize signalled so far
  ReadSize();
  console::SetShownRows(RowsShown());
  RepaintAll();
}

// ---- Keys ----------------------------------------------------------------

void CheckSignals() {
  if (const int ending = Tty.backend->Ending(); ending != 0) throw console::Interrupted{ending};
  if (Tty.backend->TakeResized()) ApplyResize();
  if (Tty.backend->TakeResumed()) {
    // Back from Ctrl+Z, with the modes and the screen's strings set again:
    // the window may have changed size while the game was stopped, and the
    // SIGWINCH went to the shell then, so the size is taken as it is now.
    ApplyResize();
  }
}

// Waits up to `ms` (-1: for ever) for keyboard bytes or a signal, into the
// driver's input. False when the time ran out with none. A terminal gone
// away ends the game as a hang-up does.
bool WaitForBytes(int ms) {
  Tty.read.clear();
  const Arrived arrived = Tty.backend->WaitForBytes(ms, Tty.read);
  if (arrived == Arrived::kGone) throw console::Interrupted{Tty.backend->HangUp()};
  if (!Tty.read.empty()) Tty.input.Add(Tty.read);
  return arrived == Arrived::kSome;
}

// The next key from the keyboard; with `wait` false, "" when no key is there.
// Bytes that begin a key are waited for a moment in either case.
std::string ReadKey(bool wait) {
  bool timedOut = false;
  for (;;) {
    CheckSignals();
    if (wait) Mirror();
    if (Tty.input.Pending()) {
      const Decoded d = Tty.input.Next(timedOut, Tty.utf8, Tty.keyStrings);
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

struct TerminalDriver : console::Driver {
  std::string ReadKey(bool wait) override { return terminal::ReadKey(wait); }
  // The bell goes out at once, outside the updates.
  void Bell() override {
    if (Tty.open) Send(Tty.strings.bel.empty() ? std::string(1, console::kBell) : Tty.strings.bel);
  }
  void Flush() override {
    if (Tty.open) Mirror();
  }
  void StopIfInterrupted() override {
    if (Tty.backend == nullptr) return;
    if (const int ending = Tty.backend->Ending(); ending != 0) throw console::Interrupted{ending};
  }
};

TerminalDriver driver;

// ---- Opening and closing -------------------------------------------------

// The strings that set the screen's modes: the alternate screen, the line
// drawing set ready, the keypad's application mode (which the terminal's key
// strings assume: arrows as ESC O A).
std::string TakeStrings(const Capabilities& caps) {
  return caps.String("smcup") + caps.String("enacs") + caps.String("smkx");
}

void ReadCursorShapes(const Capabilities& caps) {
  constexpr int kSteadyBlock = 2;  // the DECSCUSR shape number Ss takes
  Tty.blockCursor = caps.Fill(caps.String("Ss"), kSteadyBlock);
  Tty.normalCursor = caps.String("Se");
}

// Where a test has put a fault into the set-up, its step `step` fails.
void Reached(int step) {
  if (Tty.setUpFault != step) return;
  Tty.setUpFault = 0;
  throw std::bad_alloc();
}

// Takes the terminal over, step by step; what a failed step leaves taken,
// Close gives back.
bool Open(Backend& backend, std::string& error) {
  Tty.utf8 = console::TakeLocale(LC_CTYPE);
  Tty.backend = &backend;
  if (!backend.Start(GameSize{console::kRows, console::kShortRows, console::kCols}, Reached, error)) return false;
  backend.ArmResume(TakeStrings(backend));
  Tty.strings = ReadTermStrings(backend);
  SetUpColours(ReadAbilities(backend));
  ReadCursorShapes(backend);
  Tty.keyStrings = ReadKeyStrings([&backend](const char* name) { return backend.String(name); });
  Tty.writer = Writer(Tty.strings, backend, 0, 0);
  Tty.height = console::kRows;
  Tty.width = console::kCols;
  ReadSize();
  Tty.open = true;
  Tty.writer.Send(TakeStrings(backend));
  RepaintAll();
  Tty.shownHidden = -1;
  Tty.input.Clear();
  console::SetShownRows(RowsShown());
  console::SetDriver(&driver);
  Reached(kScreenTaken);
  return true;
}

void Close(Backend& backend) {
  console::SetDriver(nullptr);
  console::SetShownRows(console::kRows);
  if (Tty.open) {
    // Where the terminal has no alternate screen, what is painted last stays
    // under the shell's prompt: make that a blank screen in the terminal's own
    // colours, whichever way the game ended, with the cursor on its last line.
    Tty.writer.Clear();
    Tty.writer.MoveTo(Tty.height - 1, 0);
    Tty.writer.Send(Tty.normalCursor);
    Tty.writer.Send(Tty.strings.cnorm);
    Tty.writer.Send(backend.String("rmkx") + backend.String("rmcup"));
    Send(Tty.writer.Take());
    Tty.open = false;
  }
  backend.End();
  Tty.backend = nullptr;
  Tty.writer = Writer();
  Tty.input.Clear();
}

}  // namespace

void InjectSetUpFault(int step) { Tty.setUpFault = step; }

TermSize UsableSize(int rows, int cols) {
  return {rows < kMostLines ? rows : kMostLines, cols < kMostColumns ? cols : kMostColumns};
}

Session::Session(Backend& backend) : backend_(backend) {
  // Whatever a step of the set-up throws, the terminal is given back before
  // the message is shown.
  try {
    opened_ = Open(backend_, error_);
  } catch (const std::exception& e) {
    Close(backend_);
    error_ = std::string("zorps: cannot set up the terminal: ") + e.what();
  } catch (...) {
    Close(backend_);
    error_ = "zorps: cannot set up the terminal";
  }
}

Session::~Session() { Close(backend_); }

}  // namespace terminal
