// SPDX-License-Identifier: MIT
// The game's entry point: runs the program inside one terminal session, whose
// end gives the terminal back on every way out, then says what is left to say
// on the normal screen.
#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "console/backend/text.h"
#include "console/console.h"
#include "console/terminal.h"
#include "console/tty/checks.h"
#include "console/tty/tty.h"
#include "history/history.h"
#include "main/program.h"
#include "play/play.h"
#include "words/words.h"

namespace {

// Runs the program in a terminal session and returns the exit status. What
// must still be read once the terminal is given back goes into `out` (for
// standard output) and `err` (for standard error).
int RunInSession(const std::function<void()>& run, std::string& out, std::string& err) {
  terminal::TtyBackend tty;
  const terminal::Session session(tty);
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

// Runs `run` in a terminal session, as RunInSession, and adds to `err` a
// history failure the game did not get to tell. The exit status.
int PlayInSession(const std::function<void()>& run, std::string& out, std::string& err) {
  int status = 1;
  try {
    status = RunInSession(run, out, err);
  } catch (const std::exception& e) {
    // Thrown inside one of RunInSession's handlers (memory running out during
    // the save after a signal): caught here, so the session is still unwound
    // and gives the terminal back instead of std::terminate leaving it raw.
    err = std::string("zorps: ") + e.what();
  }
  if (const std::string failure = history::FailureToTell(); !failure.empty())
    err += (err.empty() ? "zorps: " : "\nzorps: ") + failure;
  return status;
}

// What is left to say once the terminal is given back, on the normal screen.
void Tell(const std::string& out, const std::string& err) {
  std::fputs(out.c_str(), stdout);
  if (!err.empty()) std::fprintf(stderr, "%s\n", err.c_str());
}

constexpr int kUsageStatus = 2;

// `--stats`: the statistics of the history in this folder, without a terminal
// session; with `--json`, as zorps-words stats --json gives them.
int PrintStats(bool json) {
  const history::Report report = history::StatsReport(history::HistoryPath(), history::kFileName, json);
  std::fputs(report.out.c_str(), stdout);
  if (!report.err.empty()) std::fprintf(stderr, "zorps: %s\n", report.err.c_str());
  return std::fflush(stdout) == 0 ? report.status : 1;
}

constexpr const char* kUsage =
    "Usage: zorps [-h | --help | --version | --stats [--json] | --daily [--share]]\n"
    "\n"
    "The Game of Zorps: work out a secret five-letter word from how many letters\n"
    "each of your guesses shares with it. It needs a terminal of 80 x 24.\n"
    "\n"
    "The game plays with the word list ZWORDS.ZOR in the current folder (the\n"
    "zorps command and ./play start it in the player's own folder). Every game\n"
    "that ends is recorded in ZHISTORY.TSV beside the list:\n"
    "  --stats          print the statistics of your games (--json: as JSON)\n"
    "  --daily          play the day's word, once a day (it turns at local midnight)\n"
    "  --daily --share  print the day's result to share, without the word\n"
    "zorps-words(1) edits the list outside the game. See zorps(6) for the screens,\n"
    "keys and scoring.\n";

// What the command line asks for.
struct Options {
  enum class Action { kPlay, kHelp, kVersion, kStats, kDaily } action = Action::kPlay;
  bool json = false;   // --stats --json
  bool share = false;  // --daily --share
};

// Reads the options as every GNU tool does (getopt_long: --opt, -h, "--"), or
// says what is wrong on standard error and returns nothing.
std::optional<Options> ParseOptions(int argc, char** argv) {
  static const option kLong[] = {{"help", no_argument, nullptr, 'h'},
                                 {"version", no_argument, nullptr, 'V'},
                                 {"stats", no_argument, nullptr, 's'},
                                 {"daily", no_argument, nullptr, 'd'},
                                 {"json", no_argument, nullptr, 'j'},
                                 {"share", no_argument, nullptr, 'S'},
                                 {nullptr, 0, nullptr, 0}};
  int help = 0, version = 0, stats = 0, daily = 0, json = 0, share = 0;
  opterr = 0;  // the messages below say it in the game's words
  optind = 1;
  for (int c; (c = getopt_long(argc, argv, "+h", kLong, nullptr)) != -1;) {
    switch (c) {
      case 'h': help = 1; break;
      case 'V': version = 1; break;
      case 's': stats = 1; break;
      case 'd': daily = 1; break;
      case 'j': json = 1; break;
      case 'S': share = 1; break;
      default: {
        const std::string given = optind > 1 && optind <= argc ? argv[optind - 1] : "?";
        std::fprintf(stderr, "zorps: unknown option %s\n", terminal::ShownText(given).c_str());
        return std::nullopt;
      }
    }
  }
  Options options;
  if (optind < argc) {
    std::fprintf(stderr, "zorps: the game takes no operand (given: %s)\n", terminal::ShownText(argv[optind]).c_str());
    return std::nullopt;
  }
  if (help + version + stats + daily > 1 || (json && !stats) || (share && !daily)) {
    std::fputs("zorps: give one of --help, --version, --stats (with --json, if wished) or --daily (with --share)\n",
               stderr);
    return std::nullopt;
  }
  using Action = Options::Action;
  options.action = help      ? Action::kHelp
                   : version ? Action::kVersion
                   : stats   ? Action::kStats
                   : daily   ? Action::kDaily
                             : Action::kPlay;
  options.json = json;
  options.share = share;
  return options;
}

// Where the install put the bundled list relative to the game's program
// (packaging/install.cmake), or the layouts history knows.
#ifdef ZORPS_LIST_FROM_GAME
constexpr const char* kListFromGame = ZORPS_LIST_FROM_GAME;
#else
constexpr const char* kListFromGame = nullptr;
#endif

// The day's game of `date` in a terminal session, with the word of the
// bundled list; its result to share once the terminal is given back.
int PlayDaysWord(const std::string& date, bool utf8) {
  const std::string bundled = history::BundledListPath(kListFromGame);
  if (bundled.empty()) {
    std::fputs("zorps: no day's game: the bundled word list is not installed beside the game\n", stderr);
    return 1;
  }
  int err = 0;
  std::string why;
  const std::vector<std::string> list = history::BundledWords(bundled, err, why);
  if (err != 0) {
    std::fprintf(stderr, "zorps: no day's game: cannot read the bundled word list %s: %s\n",
                 terminal::ShownText(bundled).c_str(), why.c_str());
    return 1;
  }
  const std::string word = history::DaysWordOf(list, history::DayNumber(date));
  words::SetDayWords(list);
  std::string out;
  std::string errText;
  int status = PlayInSession([&word, &date] { shell::RunDailyGame(word, date); }, out, errText);
  if (status == 0 && !play::DailyStopReason().empty()) {
    errText = "zorps: the day's game stopped: its start could not be recorded in " + std::string(history::kFileName) +
              ": " + play::DailyStopReason();
    status = 1;
  }
  // The result to share, on the normal screen once the game has ended.
  if (const auto& result = play::DailyResult(); result && status == 0) out += "\n" + history::ShareText(*result, utf8);
  Tell(out, errText);
  return status;
}

// Says there is no day's game because the history `file` cannot be used
// (`error`, as history::ReasonText); the exit status.
int NoHistory(const std::string& file, int error) {
  std::fprintf(stderr, "zorps: no day's game without a history to record it: %s: %s\n", file.c_str(),
               history::ReasonText(error).c_str());
  return 1;
}

// `--daily`: the day's game, once. While it runs it holds the day's lock on
// the history; a history that cannot be read and written, or a game of the
// day already there, plays nothing. `--daily --share` (`shareOnly`) prints the
// day's result to share, or why there is none.
int PlayDaily(bool shareOnly) {
  // Without a terminal there is no game to play, only a look at how the
  // day's game went: nothing is made for it.
  std::string noTerminal;
  const bool lookOnly = shareOnly || !terminal::CheckStreams(noTerminal);
  const std::string path = history::HistoryPath();
  const std::string shown = history::kFileName;
  history::DailyLock lock;
  if (const int locked = lock.Take(path, lookOnly); locked == history::kDailyBusy) {
    std::fputs("zorps: the day's game is being played elsewhere (in another terminal); it can be played once\n",
               stderr);
    return 1;
  } else if (locked != 0) {
    return NoHistory(shown, locked);
  }
  const std::string date = history::LocalDate();
  history::Scan scan;
  const auto played = history::DailyIn(path, date, scan);
  if (scan.error != 0) { return NoHistory(scan.inRotated ? history::RotatedPath(shown) : shown, scan.error); }
  const bool utf8 = history::LocaleIsUtf8();
  if (played) {
    const std::string text = shareOnly ? history::ShareText(*played, utf8) : history::DailyPlayedText(*played, utf8);
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (shareOnly) {
    std::fprintf(stderr, "zorps: the day's game of %s has not been played yet\n", date.c_str());
    return 1;
  }
  if (lookOnly) {
    std::fprintf(stderr, "%s\n", noTerminal.c_str());
    return 1;
  }
  return PlayDaysWord(date, utf8);
}

// The tests' build of the game takes its clock from ZORPS_TEST_NOW (seconds
// since 1970); the game itself has no such variable.
void SetTestClock() {
#ifdef ZORPS_TEST_CLOCK
  if (const char* now = std::getenv("ZORPS_TEST_NOW")) history::SetClock(std::strtoll(now, nullptr, 10));
#endif
}

}  // namespace

// The game's own options (the launcher and ./play pass them on): its
// statistics and the day's word; without one, the main menu.
int main(int argc, char** argv) {
  SetTestClock();
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::fputs(kUsage, stderr);
    return kUsageStatus;
  }
  using Action = Options::Action;
  switch (options->action) {
    case Action::kHelp: return std::fputs(kUsage, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    case Action::kVersion: return std::puts("zorps " ZORPS_VERSION) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    case Action::kStats: return PrintStats(options->json);
    case Action::kDaily: return PlayDaily(options->share);
    case Action::kPlay: break;
  }
  std::string out;
  std::string err;
  const int status = PlayInSession(shell::RunProgram, out, err);
  Tell(out, err);
  return status;
}
