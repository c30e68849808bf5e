// SPDX-License-Identifier: MIT
// The floor of a start-up: a one-screen ncurses program that draws what the
// game's main menu draws (a blue screen, a framed box of white text) and
// waits for a key. pty_bench times it from exec to the last byte drawn.
#include <curses.h>

#include <clocale>
#include <cstring>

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
  int row = kTop + 1;
  for (const char* line : kLines) {
    const int width = static_cast<int>(std::strlen(line));
    mvaddstr(row++, kLeft + (kWidth - width) / 2, line);
  }
  refresh();
  getch();
  delwin(box);
  endwin();
  return 0;
}
