// SPDX-License-Identifier: MIT
// The game's entry point: runs the program inside one terminal session, whose
// end gives the terminal back on every way out, then says what is left to say
// on the normal screen.
#include <cstdio>
#include <exception>
#include <string>

#include "console/console.h"
#include "console/terminal.h"
#include "history/history.h"
#include "main/program.h"
#include "words/words.h"

namespace {

// Runs the program in a terminal session and returns the exit status. What
// must still be read once the terminal is given back goes into `out` (for
// standard output) and `err` (for standard error).
int RunInSession(void (*run)(), std::string& out, std::string& err) {
  terminal::Session session;
  if (!session.Opened()) {
    err = session.Error();
    return 1;
  }
  try {
    run();
  } catch (const words::ReadFailure& failure) {
    // The message is on the game's screen; it is printed again on the normal
    // screen so it can still be read once the terminal is given back, with
    // what was wrong after it. The game did not run: a failure, status 1.
    for (std::string_view line : words::kReadFailureLines) {
      out += line;
      out += '\n';
    }
    err = "zorps: could not read ZWORDS.ZOR: " + failure.reason;
    return 1;
  } catch (const console::Interrupted& stop) {
    // Every addition and deletion was confirmed by the player: keep them.
    const std::string saveError = words::SaveWordListQuietly();
    if (!saveError.empty()) err = "zorps: " + saveError;
    return 128 + stop.signal;
  } catch (const std::exception& e) {
    err = std::string("zorps: ") + e.what();
    return 1;
  }
  return 0;
}

constexpr int kUsageStatus = 2;

// `--stats`: the statistics of the history in this folder, without a terminal session.
int PrintStats() {
  const history::Report report = history::StatsReport(history::HistoryPath(), history::kFileName, false);
  std::fputs(report.out.c_str(), stdout);
  if (!report.err.empty()) std::fprintf(stderr, "zorps: %s\n", report.err.c_str());
  return std::fflush(stdout) == 0 ? report.status : 1;
}

// `--daily` when the day's game was played already: how it went, and no game.
bool TodaysGameWasPlayed() {
  const history::Read read = history::ReadHistory(history::HistoryPath());
  const auto game = history::DailyOf(read, history::NowUtc().substr(0, 10));
  if (!game) return false;
  std::fputs(history::DailyPlayedText(*game).c_str(), stdout);
  return true;
}

}  // namespace

// The game's own options (the launcher and ./play pass them on): its
// statistics and the day's word; without one, the main menu.
int main(int argc, char** argv) {
  const std::string option = argc > 1 ? argv[1] : "";
  if (argc > 2 || (argc == 2 && option != "--stats" && option != "--daily")) {
    std::fputs("zorps: the game takes --stats, --daily or nothing\n", stderr);
    return kUsageStatus;
  }
  if (option == "--stats") return PrintStats();
  if (option == "--daily" && TodaysGameWasPlayed()) return 0;
  std::string out;
  std::string err;
  int status = 1;
  try {
    status = RunInSession(option == "--daily" ? shell::RunDailyGame : shell::RunProgram, out, err);
  } catch (const std::exception& e) {
    // Thrown inside one of RunInSession's handlers (memory running out during
    // the save after a signal): caught here, so the session is still unwound
    // and gives the terminal back instead of std::terminate leaving it raw.
    err = std::string("zorps: ") + e.what();
  }
  // A history failure that the play-again screen did not get to tell (the day's game has none).
  if (const std::string failure = history::FailureToTell(); !failure.empty())
    err += (err.empty() ? "zorps: " : "\nzorps: ") + failure;
  std::fputs(out.c_str(), stdout);
  if (!err.empty()) std::fprintf(stderr, "%s\n", err.c_str());
  return status;
}
