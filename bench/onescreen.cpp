// SPDX-License-Identifier: MIT
// The floor of a start-up: a one-screen ncurses program that draws what the
// game's main menu draws (a blue screen, a framed box of white text) and
// waits for a key. pty_bench times it from exec to the last byte drawn.
// Built with ZORPS_ONESCREEN_CXX (onescreen_cxx), it keeps its lines in the
// C++ library's strings, so that it loads the C++ runtime (libstdc++, libm,
// libgcc_s) as the game does: the same floor in the game's language.
#include <curses.h>

#include <clocale>
#include <cstring>
#ifdef ZORPS_ONESCREEN_CXX
#include <iterator>
#include <string>
#include <vector>
#endif

namespace {

constexpr int kTop = 5, kLeft = 20, kHeight = 17, kWidth = 40;
constexpr short kWhiteOnBlue = 1;
const char* const kLines[] = {"The Game of Zorps",
                              "",
                              "",
                              "1. Play the Game",
                              "",
                              "2. Instructions",
                              "",
                              "3. Maintain Word List",
                              "",
                              "4. Quit",
                              "",
                              "",
                              "   Press number of your choice"};

[[maybe_unused]] const char* Text(const char* line) { return line; }
#ifdef ZORPS_ONESCREEN_CXX
const char* Text(const std::string& line) { return line.c_str(); }
#endif

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  start_color();
  init_pair(kWhiteOnBlue, COLOR_WHITE, COLOR_BLUE);
  bkgd(' ' | COLOR_PAIR(kWhiteOnBlue));
  attron(A_BOLD | COLOR_PAIR(kWhiteOnBlue));
  WINDOW* box = subwin(stdscr, kHeight, kWidth, kTop, kLeft);
  wborder_set(box, WACS_D_VLINE, WACS_D_VLINE, WACS_D_HLINE, WACS_D_HLINE, WACS_D_ULCORNER, WACS_D_URCORNER,
              WACS_D_LLCORNER, WACS_D_LRCORNER);
#ifdef ZORPS_ONESCREEN_CXX
  const std::vector<std::string> lines(std::begin(kLines), std::end(kLines));
#else
  const auto& lines = kLines;
#endif
  int row = kTop + 1;
  for (const auto& line : lines) {
    const int width = static_cast<int>(std::strlen(Text(line)));
    mvaddstr(row++, kLeft + (kWidth - width) / 2, Text(line));
  }
  refresh();
  getch();
  delwin(box);
  endwin();
  return 0;
}
