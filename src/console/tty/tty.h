// SPDX-License-Identifier: MIT
// The terminal as a Unix tty: its modes by termios, its events by signals
// (a wake pipe ends the key wait), its size by ioctl, its capabilities from
// the terminfo description TERM names, on the standard streams.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

#include "console/backend/backend.h"
#include "console/tty/ttyio.h"

namespace terminal {

// The capabilities of the terminfo description set up now (setupterm).
std::string TerminfoString(const char* name);
int TerminfoNumber(const char* name);
bool TerminfoFlag(const char* name);
std::string TerminfoFill(const std::string& cap, int a);
std::string TerminfoFill(const std::string& cap, int a, int b);

// The description of terminal `term` from the terminfo database, set up for
// as long as it lives (for a look at a terminal the game is not on). Empty()
// when the database has no such terminal. One at a time, and not while a
// session is open.
class Terminfo : public Capabilities {
 public:
  explicit Terminfo(const char* term);
  ~Terminfo() override;
  Terminfo(const Terminfo&) = delete;
  Terminfo& operator=(const Terminfo&) = delete;
  bool Empty() const { return !set_; }

  std::string String(const char* name) const override { return TerminfoString(name); }
  int Number(const char* name) const override { return TerminfoNumber(name); }
  bool Flag(const char* name) const override { return TerminfoFlag(name); }
  std::string Fill(const std::string& cap, int a) const override { return TerminfoFill(cap, a); }
  std::string Fill(const std::string& cap, int a, int b) const override { return TerminfoFill(cap, a, b); }

 private:
  bool set_ = false;
};

// The terminal on the standard streams. One at a time.
class TtyBackend : public Backend {
 public:
  TtyBackend() = default;
  ~TtyBackend() override { End(); }
  TtyBackend(const TtyBackend&) = delete;
  TtyBackend& operator=(const TtyBackend&) = delete;

  // Both standard streams a terminal, a TERM with cursor addressing, the
  // signals caught (a crash and Ctrl+Z give the terminal back), a window too
  // small asked to grow, keys unbuffered and unechoed.
  bool Start(const GameSize& game, void (*reached)(int step), std::string& error) override;
  void ArmResume(const std::string& retake) override;
  void End() override;

  bool Send(std::string_view bytes) override;
  Arrived WaitForBytes(int ms, std::string& into) override;
  void Wake() override;
  bool Size(int& rows, int& cols) override;

  int Ending() override;
  bool TakeResized() override;
  bool TakeResumed() override;
  int HangUp() const override;

  std::string String(const char* name) const override { return TerminfoString(name); }
  int Number(const char* name) const override { return TerminfoNumber(name); }
  bool Flag(const char* name) const override { return TerminfoFlag(name); }
  std::string Fill(const std::string& cap, int a) const override { return TerminfoFill(cap, a); }
  std::string Fill(const std::string& cap, int a, int b) const override { return TerminfoFill(cap, a, b); }

 private:
  bool modesSet_ = false;  // the game's termios modes are set
  termios shellModes_{};   // the modes the game found, put back at the end
  SizeRequest sizeRequest_;
};

}  // namespace terminal
