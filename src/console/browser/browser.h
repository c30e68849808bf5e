// SPDX-License-Identifier: MIT
// The terminal as a web page's xterm.js: the bytes sent go to its write, its
// keys come back through the page's glue, and the wait for them is an awaited
// promise (the build's ASYNCIFY), so the page stays live while the game
// waits. Its capabilities are xterm-256color's built-in table; its size is
// the game's own (the page fits 80 x 25 to the window). The page's files are
// written through to the browser's storage before each wait for a key.
#pragma once

#include <string>
#include <string_view>

#include "console/memory/memory.h"

namespace terminal {

class BrowserBackend : public MemoryBackend {
 public:
  BrowserBackend() = default;

  bool Start(const GameSize& game, void (*reached)(int step), std::string& error) override;
  void End() override;
  bool Send(std::string_view bytes) override;
  Arrived WaitForBytes(int ms, std::string& into) override;
  void Wake() override;
  bool Size(int& rows, int& cols) override;
  int Ending() override { return 0; }
  bool TakeResized() override { return false; }
};

// Shows `text` on the page beside the terminal, as `kind` says: "share" (the
// day's result, with a copy button), "error" or "note"; "ended" when the
// game has ended (the page lets go of the day's lock).
void TellPage(const char* kind, const std::string& text);

}  // namespace terminal
