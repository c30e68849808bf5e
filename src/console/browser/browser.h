// SPDX-License-Identifier: MIT
// The terminal as a web page's xterm.js: the bytes sent go to its write, its
// keys come back through the page's glue (web/glue.js), and the wait for them
// is an awaited promise (the build's ASYNCIFY), so the page stays live while
// the game waits. Its capabilities are xterm-256color's built-in table; its
// size is the game's own (the page fits 80 x 25 to its window). The page's
// files are written through to the browser's storage before each wait.
#pragma once

#include <string>
#include <string_view>

#include "console/backend/backend.h"

namespace terminal {

class BrowserBackend : public Backend {
 public:
  bool Start(const GameSize& game, void (*reached)(int step), std::string& error) override;
  void ArmResume(const std::string& /*retake*/) override {}  // a page is never stopped as a job is
  void End() override;

  bool Send(std::string_view bytes) override;
  Arrived WaitForBytes(int ms, std::string& into) override;
  void Wake() override;
  bool Size(int& rows, int& cols) override;

  // A page has no signals: the game ends only by its own choice.
  int Ending() override { return 0; }
  bool TakeResized() override { return false; }
  bool TakeResumed() override { return false; }
  int HangUp() const override { return kHangUp; }

  std::string String(const char* name) const override;
  int Number(const char* name) const override;
  bool Flag(const char* name) const override;
  std::string Fill(const std::string& cap, int a) const override;
  std::string Fill(const std::string& cap, int a, int b) const override;

 private:
  static constexpr int kHangUp = 1;  // SIGHUP's number, for a page gone away
  GameSize size_;                    // the game's size, which the page gives it
};

// Shows `text` on the page beside the terminal, as `kind` says: "share" (the
// day's result, with a copy button), "error" or "note"; "ended" when the
// game has ended (the page lets go of the day's lock).
void TellPage(const char* kind, const std::string& text);

}  // namespace terminal
