#include "console/terminal.h"

#include <curses.h>
#include <fcntl.h>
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

#include "console/console.h"
#include "console/cp437.h"

namespace terminal {
namespace {

volatile sig_atomic_t caughtSignal = 0;
volatile sig_atomic_t resized = 0;
int wakePipe[2] = {-1, -1};

void OnSignal(int sig) {
  const int saved = errno;
  if (sig == SIGWINCH) {
    resized = 1;
  } else if (caughtSignal == 0) {
    caughtSignal = sig;
  }
  if (wakePipe[1] >= 0) {
    const char b = 0;
    (void)!write(wakePipe[1], &b, 1);
  }
  errno = saved;
}

enum class ColourMode { kNone, kEight, kSixteen };

SCREEN* screen = nullptr;
bool utf8 = false;
ColourMode colourMode = ColourMode::kNone;
std::array<std::array<console::Cell, console::kCols>, console::kRows> shown;
bool fullRepaint = true;
unsigned long shownGeneration = ~0UL;
int shownBorder = -1;
int shownCursor = -1;  // curs_set value last sent
std::string blockCursor;   // steady block cursor, when the terminal can set the shape
std::string normalCursor;  // the terminal's own cursor shape

// PC colour numbers to curses colours: PC 1 is blue, PC 4 red, and so on.
constexpr int kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// With 8 colours a terminal often has just 64 colour pairs, pair 0 among
// them: white on black takes pair 0, black on black the number it frees.
short PairEight(int fg, int bg) {
  if (fg == 7 && bg == 0) return 0;
  if (fg == 0 && bg == 0) return 7 * 8;
  return static_cast<short>(fg * 8 + bg);
}

bool TooSmall() { return LINES < console::kRows || COLS < console::kCols; }

attr_t AttrFor(int fg, int bg, short& pair) {
  switch (colourMode) {
    case ColourMode::kSixteen:
      pair = static_cast<short>(1 + fg * 8 + bg);
      return A_NORMAL;
    case ColourMode::kEight:
      pair = PairEight(fg & 7, bg);
      return fg >= 8 ? A_BOLD : A_NORMAL;
    case ColourMode::kNone:
      break;
  }
  // No colours: keep the meanings visible through attributes.
  pair = 0;
  switch (fg) {
    case 14: return A_BOLD | A_UNDERLINE;  // known letters
    case 9: return A_DIM;                  // crossed-off and tried letters
    case 4: return A_BOLD;                 // focus frame
    case 7: return A_DIM;                  // placeholders
    default: return A_NORMAL;
  }
}

// Single-line stand-ins from the terminal's line-drawing set for the
// box-drawing codes, where the locale is not UTF-8; 0 for other codes.
chtype LineDrawing(unsigned char code) {
  switch (code) {
    case 179: case 186: return ACS_VLINE;
    case 196: case 205: return ACS_HLINE;
    case 218: case 201: case 213: case 214: return ACS_ULCORNER;
    case 191: case 187: case 183: case 184: return ACS_URCORNER;
    case 192: case 200: case 211: case 212: return ACS_LLCORNER;
    case 217: case 188: case 189: case 190: return ACS_LRCORNER;
    case 195: case 204: case 198: case 199: return ACS_LTEE;
    case 180: case 185: case 181: case 182: return ACS_RTEE;
    case 194: case 203: case 209: case 210: return ACS_TTEE;
    case 193: case 202: case 207: case 208: return ACS_BTEE;
    case 197: case 206: case 215: case 216: return ACS_PLUS;
    case 176: case 177: case 178: return ACS_CKBOARD;
    case 219: case 220: case 221: case 222: case 223: return ACS_BLOCK;
    default: return 0;
  }
}

// Every cell goes out as its glyph, never as its raw byte.
void PutCell(int y, int x, const console::Cell& cell) {
  short pair = 0;
  const attr_t attr = AttrFor(cell.fg, cell.bg, pair);
  wchar_t w[2] = {L' ', L'\0'};
  const char32_t u = console::ToUnicode(cell.ch);
  if (utf8) {
    w[0] = static_cast<wchar_t>(u);
  } else if (const chtype line = LineDrawing(cell.ch)) {
    mvaddch(y, x, line | attr | COLOR_PAIR(pair));
    return;
  } else if (u >= 32 && u < 127) {
    w[0] = static_cast<wchar_t>(u);
  } else if (cell.ch == 174 || cell.ch == 175) {
    w[0] = cell.ch == 174 ? L'<' : L'>';
  } else if (u != U' ') {
    w[0] = L'?';
  }
  cchar_t cc;
  setcchar(&cc, w, attr, pair, nullptr);
  mvadd_wch(y, x, &cc);
}

void PaintNotice() {
  erase();
  char line[160];
  std::snprintf(line, sizeof line, "The Game of Zorps needs 80 x 25, this terminal is %d x %d.", COLS, LINES);
  mvaddnstr(0, 0, line, COLS);
  mvaddnstr(1, 0, "Make the window larger to go on, or press Ctrl+C to quit.", COLS);
  curs_set(0);
  shownCursor = 0;
  wnoutrefresh(stdscr);
  doupdate();
}

// Copies what changed in the model onto the terminal.
void Mirror() {
  if (TooSmall()) {
    if (fullRepaint) PaintNotice();
    fullRepaint = false;
    shownGeneration = ~0UL;
    shownBorder = -1;
    return;
  }
  if (console::Generation() == shownGeneration && !fullRepaint) return;
  const int top = (LINES - console::kRows) / 2;
  const int left = (COLS - console::kCols) / 2;
  if (fullRepaint || shownBorder != console::Border()) {
    // The area around the 80 x 25 screen shows the border colour.
    const console::Cell edge{' ', 7, console::Border()};
    for (int y = 0; y < LINES; ++y)
      for (int x = 0; x < COLS; ++x)
        if (y < top || y >= top + console::kRows || x < left || x >= left + console::kCols) PutCell(y, x, edge);
    shownBorder = console::Border();
  }
  for (int r = 1; r <= console::kRows; ++r) {
    for (int c = 1; c <= console::kCols; ++c) {
      const console::Cell cell = console::CellAt(r, c);
      auto& old = shown[r - 1][c - 1];
      if (fullRepaint || !(old == cell)) {
        PutCell(top + r - 1, left + c - 1, cell);
        old = cell;
      }
    }
  }
  fullRepaint = false;
  shownGeneration = console::Generation();
  const int want = console::CursorVisible() ? 1 : 0;
  if (want != shownCursor) {
    curs_set(want);
    if (want && !blockCursor.empty()) putp(blockCursor.c_str());
    shownCursor = want;
  }
  const int col = console::CursorCol() > console::kCols ? console::kCols : console::CursorCol();
  move(top + console::CursorRow() - 1, left + col - 1);
  wnoutrefresh(stdscr);
  doupdate();
}

void ApplyResize() {
  resized = 0;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resize_term(ws.ws_row, ws.ws_col);
  clearok(curscr, TRUE);
  fullRepaint = true;
}

// One key from ncurses without waiting; "" when none is there or when the
// key means nothing to the game.
bool ReadOne(std::string& key) {
  wint_t ch = 0;
  const int rc = wget_wch(stdscr, &ch);
  if (rc == ERR) return false;
  if (rc == KEY_CODE_YES && ch == KEY_RESIZE) {
    ApplyResize();
    key.clear();
    return true;
  }
  key = MapKey(static_cast<int>(ch), rc == KEY_CODE_YES);
  if (TooSmall()) key.clear();  // keys typed while the notice shows are dropped
  return true;
}

void Drain(int fd) {
  char buf[64];
  while (read(fd, buf, sizeof buf) > 0) {
  }
}

void CheckSignals() {
  if (caughtSignal != 0) throw console::Interrupted{caughtSignal};
  if (resized) ApplyResize();
}

struct NcursesDriver : console::Driver {
  std::string ReadKey(bool wait) override {
    for (;;) {
      CheckSignals();
      if (wait) Mirror();
      std::string key;
      while (ReadOne(key)) {
        if (!key.empty()) return key;
        if (fullRepaint && wait) Mirror();
        CheckSignals();
      }
      if (!wait) return {};
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
      const int n = poll(fds, 2, -1);
      if (n < 0 && errno != EINTR) throw console::Interrupted{SIGHUP};
      // The terminal has gone away: end as on a hangup rather than poll on
      // a descriptor that stays ready forever.
      if (n > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) throw console::Interrupted{SIGHUP};
      if (n > 0 && (fds[1].revents & POLLIN)) Drain(wakePipe[0]);
    }
  }
  void Bell() override {
    if (screen) beep();
  }
};

NcursesDriver driver;

void InstallHandlers() {
  struct sigaction sa{};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a signal must wake the wait
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) sigaction(sig, &sa, nullptr);
}

}  // namespace

std::string MapKey(int code, bool isKeyCode) {
  if (isKeyCode) {
    switch (code) {
      case KEY_UP: return console::Extended(console::kUp);
      case KEY_DOWN: return console::Extended(console::kDown);
      case KEY_LEFT: return console::Extended(console::kLeft);
      case KEY_RIGHT: return console::Extended(console::kRight);
      case KEY_HOME: return console::Extended(console::kHome);
      case KEY_END: return console::Extended(console::kEnd);
      case KEY_PPAGE: return console::Extended(console::kPgUp);
      case KEY_NPAGE: return console::Extended(console::kPgDn);
      case KEY_DC: return console::Extended(console::kDel);
      case KEY_IC: return console::Extended(console::kIns);
      case KEY_BACKSPACE: return std::string(1, console::kBackspace);
      case KEY_ENTER: return std::string(1, console::kEnter);
      default:
        if (code >= KEY_F(1) && code <= KEY_F(10)) return console::Extended(static_cast<char>(59 + code - KEY_F(1)));
        return {};
    }
  }
  switch (code) {
    case 8: case 127: return std::string(1, console::kBackspace);
    case 10: case 13: return std::string(1, console::kEnter);
    default: break;
  }
  if (code >= 0 && code < 32) return std::string(1, static_cast<char>(code));
  const int cp = console::FromUnicode(static_cast<char32_t>(code));
  if (cp < 0) return {};
  return std::string(1, static_cast<char>(cp));
}

bool Open(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "zorps: this game needs a terminal; start it in a terminal window.";
    return false;
  }
  std::setlocale(LC_ALL, "");
  utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("zorps: cannot set up the terminal: ") + std::strerror(errno);
    return false;
  }
  // Our handlers go in before ncurses starts, so ncurses leaves these signals to us.
  InstallHandlers();
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && (ws.ws_row < console::kRows || ws.ws_col < console::kCols)) {
    // Ask the terminal to make itself 80 x 25; many honour this, the rest ignore it.
    std::fputs("\033[8;25;80t", stdout);
    std::fflush(stdout);
  }
  set_escdelay(25);
  screen = newterm(nullptr, stdout, stdin);
  if (!screen) {
    const char* term = std::getenv("TERM");
    error = std::string("zorps: cannot use this terminal (TERM=") + (term ? term : "") + ")";
    return false;
  }
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  if (has_colors()) {
    start_color();
    colourMode = (COLORS >= 16 && COLOR_PAIRS >= 129) ? ColourMode::kSixteen
                 : (COLORS >= 8 && COLOR_PAIRS >= 64) ? ColourMode::kEight
                                                      : ColourMode::kNone;
    if (colourMode == ColourMode::kSixteen) {
      for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 8; ++bg)
          init_pair(static_cast<short>(1 + fg * 8 + bg), static_cast<short>(kPcToCurses[fg & 7] + (fg >= 8 ? 8 : 0)),
                    static_cast<short>(kPcToCurses[bg]));
    } else if (colourMode == ColourMode::kEight) {
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      for (int fg = 0; fg < 8; ++fg)
        for (int bg = 0; bg < 8; ++bg)
          if (const short pair = PairEight(fg, bg); pair != 0)
            init_pair(pair, static_cast<short>(kPcToCurses[fg]), static_cast<short>(kPcToCurses[bg]));
    }
  }
  char ss[] = "Ss";
  char se[] = "Se";
  const char* s = tigetstr(ss);
  if (s && s != reinterpret_cast<char*>(-1)) blockCursor = tparm(s, 2);
  else blockCursor.clear();
  const char* e = tigetstr(se);
  if (e && e != reinterpret_cast<char*>(-1)) normalCursor = e;
  else normalCursor.clear();
  fullRepaint = true;
  shownCursor = -1;
  console::SetDriver(&driver);
  return true;
}

void Close() {
  if (!screen) return;
  console::SetDriver(nullptr);
  if (!normalCursor.empty()) putp(normalCursor.c_str());
  curs_set(1);
  endwin();
  delscreen(screen);
  screen = nullptr;
  std::fflush(stdout);
}

}  // namespace terminal
