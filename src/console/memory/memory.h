// SPDX-License-Identifier: MIT
// A terminal in memory: its keys come from a script, the bytes sent to it
// collect in a buffer, and its capabilities are a table (xterm-256color's
// unless changed). For tests that drive the driver, the writer and the key
// decoder without a tty, and for any place without one.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "console/backend/backend.h"

namespace terminal {

class MemoryBackend : public Backend {
 public:
  // What a game ended by a terminal gone away ends with (SIGHUP's number).
  static constexpr int kHangUp = 1;

  // A terminal of `rows` x `cols` with xterm-256color's capabilities.
  explicit MemoryBackend(int rows = 25, int cols = 80);

  // The script, in order: bytes that arrive in one read, a wait that runs
  // out with none, a resize, an event that ends the game (its number). An
  // event comes during the wait for bytes that reaches it, and ends that
  // wait. Once the script has run out a wait for ever finds the terminal
  // gone; a shorter one runs out.
  void Type(std::string_view bytes);
  void Pause();
  void Resize(int rows, int cols);
  void End(int ending);
  bool ScriptLeft() const { return !script_.empty(); }

  // Changes the capability table: a string, a number or a flag set, or
  // taken away (`name` absent).
  void SetString(const std::string& name, const std::string& value) { strings_[name] = value; }
  void SetNumber(const std::string& name, int value) { numbers_[name] = value; }
  void SetFlag(const std::string& name, bool on) { flags_[name] = on; }
  void Remove(const std::string& name);

  // The bytes sent so far; Take empties the buffer.
  const std::string& Sent() const { return sent_; }
  std::string TakeSent();
  bool Started() const { return started_; }
  // A session's set-up fails here with `error` when set.
  void RefuseStart(const std::string& error) { refusal_ = error; }

  bool Start(const GameSize& game, void (*reached)(int step), std::string& error) override;
  void ArmResume(const std::string& /*retake*/) override {}
  void End() override { started_ = false; }
  bool Send(std::string_view bytes) override;
  Arrived WaitForBytes(int ms, std::string& into) override;
  void Wake() override { woken_ = true; }
  bool Size(int& rows, int& cols) override;
  int Ending() override { return ending_; }
  bool TakeResized() override;
  bool TakeResumed() override { return false; }
  int HangUp() const override { return kHangUp; }

  std::string String(const char* name) const override;
  int Number(const char* name) const override;
  bool Flag(const char* name) const override;
  std::string Fill(const std::string& cap, int a) const override;
  std::string Fill(const std::string& cap, int a, int b) const override;

 private:
  struct Entry {
    enum class Kind { kBytes, kPause, kResize, kEnding } kind;
    std::string bytes;
    int rows = 0, cols = 0, ending = 0;
  };
  // Takes the script's events up to its next bytes or pause: they come
  // during a wait, as a signal does.
  void TakeEvents();

  std::deque<Entry> script_;
  std::map<std::string, std::string, std::less<>> strings_;
  std::map<std::string, int, std::less<>> numbers_;
  std::map<std::string, bool, std::less<>> flags_;
  std::string sent_;
  std::string refusal_;
  int rows_, cols_;
  int ending_ = 0;
  bool resized_ = false;
  bool woken_ = false;
  bool started_ = false;
};

}  // namespace terminal
