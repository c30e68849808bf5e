#include <curses.h>
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/terminal.h"

TEST(KeyMap, TerminalKeysBecomeTheGamesCodes) {
  struct Case {
    int code;
    bool isKeyCode;
    std::string key;
  } cases[] = {
      {KEY_UP, true, console::Extended(72)},    {KEY_DOWN, true, console::Extended(80)},
      {KEY_LEFT, true, console::Extended(75)},  {KEY_RIGHT, true, console::Extended(77)},
      {KEY_HOME, true, console::Extended(71)},  {KEY_END, true, console::Extended(79)},
      {KEY_PPAGE, true, console::Extended(73)}, {KEY_NPAGE, true, console::Extended(81)},
      {KEY_DC, true, console::Extended(83)},    {KEY_BACKSPACE, true, "\x08"},
      {KEY_ENTER, true, "\r"},                  {8, false, "\x08"},
      {127, false, "\x08"},                     {13, false, "\r"},
      {10, false, "\r"},                        {9, false, "\t"},
      {27, false, "\x1b"},                      {'a', false, "a"},
      {'Z', false, "Z"},                        {'5', false, "5"},
      {' ', false, " "},                        {0x00E9, false, "\x82"},  // é
      {0x00C7, false, "\x80"},                  // Ç
      {0x20AC, false, ""},                      // € has no code page 437 code
      {0x263A, false, ""},                      // a glyph of a control code is dropped
      {KEY_F(1), true, console::Extended(59)},  {KEY_MOUSE, true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(terminal::MapKey(c.code, c.isKeyCode), c.key) << c.code;
}
