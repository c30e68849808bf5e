// SPDX-License-Identifier: MIT
#include "main/linemode.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "console/tty/signals.h"
#include "plain/lines.h"
#include "plain/plain.h"

namespace shell {

namespace {

// Ctrl+C, SIGTERM, a hang-up: caught while the line mode runs, as the
// terminal's session catches them, and put back after.
class CaughtSignals {
 public:
  CaughtSignals() {
    std::string error;
    if (!terminal::CatchSignals(error)) throw std::runtime_error(error);
  }
  ~CaughtSignals() { terminal::ReleaseSignals(); }
  CaughtSignals(const CaughtSignals&) = delete;
  CaughtSignals& operator=(const CaughtSignals&) = delete;

  plain::Stops Stops() const { return {terminal::CaughtSignal, terminal::WakeDescriptor(), terminal::DrainWakePipe}; }
};

template <typename Play>
void RunPlain(Play play) {
  const CaughtSignals signals;
  const plain::Session session(signals.Stops());
  plain::StdLines lines(signals.Stops());
  play(lines);
  // The game has ended and is recorded; an output that failed is still a failure.
  if (const int err = lines.OutputError(); err != 0)
    throw std::runtime_error(std::string("could not write to standard output: ") + std::strerror(err));
}

}  // namespace

void RunPlainSeries() {
  RunPlain([](plain::Lines& lines) { plain::RunSeries(lines); });
}

void RunPlainDaily(const std::string& word, const std::string& day) {
  RunPlain([&word, &day](plain::Lines& lines) { plain::RunDaily(lines, word, day); });
}

}  // namespace shell
