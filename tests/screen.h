// SPDX-License-Identifier: MIT
// Helpers for screen scenario tests: key scripts and model read-back.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "boxes/boxes.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/memory/memory.h"
#include "console/terminal.h"

// The blank white-on-blue screen the game's screens start from, with the
// box table loaded and nothing queued.
inline void StartBlankScreen() {
  console::Reset();
  boxes::LoadBoxTable();
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
}

// A session on a terminal in memory (xterm-256color's capabilities): the
// bytes of its script reach the console's waits through the driver and the
// key decoder, and what the driver sends collects in `memory`.
struct MemoryTerminal {
  explicit MemoryTerminal(int rows = console::kRows, int cols = console::kCols) : memory(rows, cols) {
    console::Reset();
  }
  ~MemoryTerminal() { Close(); }
  MemoryTerminal(const MemoryTerminal&) = delete;
  MemoryTerminal& operator=(const MemoryTerminal&) = delete;

  bool Open() {
    session.emplace(memory);
    return session->Opened();
  }
  void Close() { session.reset(); }

  terminal::MemoryBackend memory;
  std::optional<terminal::Session> session;
};

namespace testing_keys {

inline const std::string Enter(1, console::kEnter);
inline const std::string Tab(1, console::kTab);
inline const std::string Esc(1, console::kEsc);
inline const std::string Backspace(1, console::kBackspace);
inline const std::string Up = console::Extended(console::kUp);
inline const std::string Down = console::Extended(console::kDown);
inline const std::string Pause = console::kPause;

// Keys("LEVEL", Enter, "Y"): a plain text is split into one key a character,
// a special key (Enter, Up...) stays whole.
inline std::vector<std::string> Keys(std::initializer_list<std::string> parts) {
  std::vector<std::string> keys;
  for (const std::string& p : parts) {
    if ((p.size() == 2 && p[0] == '\0') || p == Pause) {
      keys.push_back(p);
    } else {
      for (char c : p) keys.emplace_back(1, c);
    }
  }
  return keys;
}

template <typename... T>
void Queue(const T&... parts) {
  console::QueueKeys(Keys({std::string(parts)...}));
}

// The keys that bring the instructions tour to the wait of screen n (1 to
// 13): a key at each prompt before it, and one for the play screen after a
// pause (its wait drops the keys already waiting).
inline std::vector<std::string> TourKeysTo(int n) {
  std::vector<std::string> keys;
  if (n >= 2) keys.push_back(" ");
  if (n >= 3) keys.insert(keys.end(), {Pause, " "});
  for (int s = 3; s < n; ++s) keys.push_back(" ");
  return keys;
}

}  // namespace testing_keys

// Runs a procedure until the key script ends (OutOfKeys) or it returns.
template <typename F>
bool RunsOutOfKeys(F f) {
  try {
    f();
  } catch (const console::OutOfKeys&) { return true; }
  return false;
}

// The colour of box n's frame, read at its top-left corner.
inline int FrameColour(int box) {
  const boxes::BoxRect b = boxes::GetBoxRect(box);
  return console::CellAt(b.Top, b.Left).fg;
}

// The foreground of every cell in a run of columns.
inline std::vector<int> ForegroundsAt(int row, int col, int length) {
  std::vector<int> fg;
  for (int c = col; c < col + length; ++c) fg.push_back(console::CellAt(row, c).fg);
  return fg;
}

#define EXPECT_TEXT_AT(row, col, text)                                                                \
  EXPECT_EQ(console::TextAt(row, col, static_cast<int>(std::string(text).size())), std::string(text)) \
      << console::DumpText()
