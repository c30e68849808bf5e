// SPDX-License-Identifier: MIT
// The line mode's two streams: lines read from standard input, and lines
// written whole to standard output, never an escape byte among them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plain {

// Where the line mode reads its commands and says what happened: one line
// each way. Read gives std::nullopt at the end of the input; it throws
// console::Interrupted when a signal ends the game.
struct Lines {
  virtual std::optional<std::string> Read() = 0;
  virtual void Say(std::string_view line) = 0;
  virtual ~Lines() = default;
};

// Text from a file or the input as a line may carry it: a control byte
// (C0, DEL, C1) and a byte that is not part of UTF-8 as \xNN, a backslash
// as \\, every other character as it is.
std::string Shown(std::string_view text);

// A line longer than this is cut here (the rest is read and dropped).
inline constexpr std::size_t kLongestLine = 200;

// The signals that end the game, as start-up catches them: the first one
// caught (0 for none), and a descriptor that is readable once one came (-1
// for none), emptied by `drain`.
struct Stops {
  int (*caught)() = nullptr;
  int wake = -1;
  void (*drain)() = nullptr;
  // Throws console::Interrupted when a signal has come.
  void Check() const;
};

// Standard input and output. Read waits on the input and on the wake
// descriptor, so Ctrl+C or SIGTERM ends the wait.
class StdLines : public Lines {
 public:
  explicit StdLines(const Stops& stops) : stops_(stops) {}
  std::optional<std::string> Read() override;
  void Say(std::string_view line) override;
  // 0, or why a line could not be written (EPIPE when the reader has gone,
  // ENOSPC on a full disk): from then on the input counts as ended, so the
  // game goes on to its end as at the end of the input.
  int OutputError() const { return outputError_; }

 private:
  Stops stops_;
  int outputError_ = 0;
  std::string pending_;         // read but not yet a whole line
  std::size_t lineLength_ = 0;  // bytes of the last line in pending_ so far
  bool ended_ = false;          // the input has ended
};

}  // namespace plain
