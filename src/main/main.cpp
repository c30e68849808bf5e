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
#include "install/install.h"
#include "main/linemode.h"
#include "main/program.h"
#include "plain/plain.h"
#include "play/play.h"
#include "words/words.h"

namespace {

// Runs the program in a terminal session and returns the exit status. What
// must still be read once the terminal is given back goes into `out` (for
// standard output) and `err` (for standard error).
// In the line mode (`plain`) the program runs without taking the terminal.
int RunInSession(const std::function<void()>& run, std::string& out, std::string& err, bool plain) {
  terminal::TtyBackend tty;
  std::optional<terminal::Session> session;
  if (!plain && !session.emplace(tty).Opened()) {
    err = session->Error();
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
    // The player confirmed every addition and deletion: keep them here too.
    try {
      if (const std::string saveError = words::SaveWordListQuietly(); !saveError.empty())
        err += "\nzorps: " + saveError;
    } catch (const std::exception& again) {
      err += std::string("\nzorps: the word list could not be saved: ") + again.what();
    }
    return 1;
  }
  return 0;
}

// Runs `run` in a terminal session, as RunInSession, and adds to `err` a
// history failure the game did not get to tell. The exit status.
int PlayInSession(const std::function<void()>& run, std::string& out, std::string& err, bool plain = false) {
  int status = 1;
  try {
    status = RunInSession(run, out, err, plain);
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
    "       zorps --plain [--daily]\n"
    "\n"
    "The Game of Zorps: work out a secret five-letter word from how many letters\n"
    "each of your guesses shares with it. It needs a terminal of 80 x 24, or\n"
    "none with --plain.\n"
    "\n"
    "The game plays with the word list ZWORDS.ZOR in the current folder; the\n"
    "zorps command starts it in the player's own folder, $XDG_DATA_HOME/zorps/\n"
    "(~/.local/share/zorps/ when XDG_DATA_HOME is not set or not an absolute\n"
    "path), the first run with a copy of the bundled list. Every game that ends\n"
    "is recorded in ZHISTORY.TSV beside the list:\n"
    "  --stats          print the statistics of your games (--json: as JSON)\n"
    "  --daily          play the day's word, once a day (it turns at local midnight)\n"
    "  --daily --share  print the day's result to share, without the word\n"
    "  --plain          play as lines of plain text on standard input and output\n"
    "                   (screen readers, braille displays, scripts): /help there\n"
    "                   lists the commands; with --daily, the day's game\n"
    "In play, ? in Your Guess shows how many words of the list fit every clue so\n"
    "far, and ? again the helper's best guess: either one is a hint, and the game\n"
    "is recorded and shared as hinted.\n"
    "Options may be shortened while they stay unambiguous (--st for --stats).\n"
    "zorps-words(1) edits the list outside the game. See zorps(6) for the screens,\n"
    "keys and scoring.\n";

constexpr const char* kVersionText = "zorps " ZORPS_VERSION
                                     "\n"
                                     "Copyright (C) " ZORPS_COPYRIGHT_YEARS
                                     " The Game of Zorps developers\n"
                                     "License MIT: <https://spdx.org/licenses/MIT.html>.\n"
                                     "The bundled word list is from SCOWL, under SCOWL's licence.\n"
                                     "This is free software: you are free to change and redistribute it.\n"
                                     "There is NO WARRANTY, to the extent permitted by law.\n";

// What the command line asks for.
struct Options {
  enum class Action { kPlay, kHelp, kVersion, kStats, kDaily } action = Action::kPlay;
  bool json = false;   // --stats --json
  bool share = false;  // --daily --share
  bool plain = false;  // --plain: the line mode
};

// A usage error: one line that says what is wrong, and where to read more.
void UsageError(const std::string& what) {
  std::fprintf(stderr, "zorps: %s\nTry 'zorps --help' for more information.\n", what.c_str());
}

// Reads the options as every GNU tool does (getopt_long: --opt, -h, "--",
// long options shortened while unambiguous), or says what is wrong and returns
// nothing. --help and --version answer at once, as the first of them is read:
// what follows them is not looked at.
std::optional<Options> ParseOptions(int argc, char** argv) {
  // The long options without a short form answer codes past any character,
  // so an unknown short option (optopt) is never taken for one of them.
  enum : int { kVersionCode = 256, kStatsCode, kDailyCode, kJsonCode, kShareCode, kPlainCode };
  static const option kLong[] = {
      {"help", no_argument, nullptr, 'h'},         {"version", no_argument, nullptr, kVersionCode},
      {"stats", no_argument, nullptr, kStatsCode}, {"daily", no_argument, nullptr, kDailyCode},
      {"json", no_argument, nullptr, kJsonCode},   {"share", no_argument, nullptr, kShareCode},
      {"plain", no_argument, nullptr, kPlainCode}, {nullptr, 0, nullptr, 0}};
  using Action = Options::Action;
  Options options;
  int stats = 0, daily = 0, json = 0, share = 0;
  opterr = 0;  // the messages below say it in the game's words
  optind = 1;
  for (int c; (c = getopt_long(argc, argv, "+h", kLong, nullptr)) != -1;) {
    switch (c) {
      case 'h': options.action = Action::kHelp; return options;
      case kVersionCode: options.action = Action::kVersion; return options;
      case kStatsCode: stats = 1; break;
      case kDailyCode: daily = 1; break;
      case kJsonCode: json = 1; break;
      case kShareCode: share = 1; break;
      case kPlainCode: options.plain = true; break;
      default: {
        // An unknown short option is optopt (optind may still stand on its
        // cluster); a long one, unknown, ambiguous or given a value, is the
        // argument just passed.
        const bool isShort = optopt > 0 && optopt < kVersionCode && optopt != 'h';
        const std::string given = isShort                        ? std::string("-") + static_cast<char>(optopt)
                                  : optind > 1 && optind <= argc ? argv[optind - 1]
                                                                 : "?";
        UsageError("unknown or ambiguous option " + terminal::ShownText(given));
        return std::nullopt;
      }
    }
  }
  if (optind < argc) {
    UsageError("the game takes no operand (given: " + terminal::ShownText(argv[optind]) + ")");
    return std::nullopt;
  }
  if (stats + daily > 1 || (json && !stats) || (share && !daily)) {
    UsageError("give one of --stats (with --json, if wished) or --daily (with --share)");
    return std::nullopt;
  }
  if (options.plain && (stats || share)) {
    UsageError("--plain plays a game: it goes with --daily alone, or with no other option");
    return std::nullopt;
  }
  options.action = stats ? Action::kStats : daily ? Action::kDaily : Action::kPlay;
  options.json = json;
  options.share = share;
  return options;
}

// Whether the terminal can show the game, as the session will find it when
// it opens; `why` says what is wrong when not.
bool TerminalUsable(std::string& why) {
  std::string restore;
  if (!terminal::CheckStreams(why) || !terminal::CheckTerminalType(why, restore)) return false;
  terminal::ReleaseTerminalType();
  return true;
}

// The launcher asks, before it makes or enters the player's folder, what the
// command line asks for (kLauncherAsks set): the answer is one word on
// descriptor 3 (the standard streams stay the terminal's), and nothing else
// is done. To play, the terminal must be usable first (the first run would
// make the folder for nothing); the day's game without one can only be
// looked at ("daily-look": nothing is made).
constexpr const char* kLauncherAsks = "ZORPS_LAUNCHER_ASKS";
int TellAction(const Options& options) {
  using Action = Options::Action;
  std::string why;
  const char* answer = "play";
  switch (options.action) {
    case Action::kHelp: answer = "help"; break;
    case Action::kVersion: answer = "version"; break;
    case Action::kStats: answer = options.json ? "stats-json" : "stats"; break;
    case Action::kDaily:
      answer = options.share ? "daily-share" : options.plain || TerminalUsable(why) ? "daily" : "daily-look";
      break;
    case Action::kPlay:
      if (!options.plain && !TerminalUsable(why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
      }
      break;
  }
  constexpr int kAnswerFd = 3;
  return dprintf(kAnswerFd, "%s\n", answer) > 0 ? 0 : 1;
}

// Where the install put the bundled list relative to the game's program
// (packaging/install.cmake), or the layouts the install room knows.
#ifdef ZORPS_LIST_FROM_GAME
constexpr const char* kListFromGame = ZORPS_LIST_FROM_GAME;
#else
constexpr const char* kListFromGame = nullptr;
#endif

// Past this, the exit status is 128 + the number of the signal that ended the game.
constexpr int kSignalStatus = 128;

// The day's game of `date` in a terminal session, with the word of the
// bundled list; its result to share once the terminal is given back. In
// the line mode (`plain`) as lines, without the terminal.
int PlayDaysWord(const std::string& date, bool utf8, bool plain) {
  const std::string bundled = install::BundledListPath(kListFromGame);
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
  const auto run = [&word, &date, plain] {
    plain ? shell::RunPlainDaily(word, date) : shell::RunDailyGame(word, date);
  };
  int status = PlayInSession(run, out, errText, plain);
  const std::string& stopped = plain ? plain::DailyStopReason() : play::DailyStopReason();
  if (status == 0 && !stopped.empty()) {
    errText = "zorps: the day's game stopped: its start could not be recorded in " + std::string(history::kFileName) +
              ": " + stopped;
    status = 1;
  }
  // The result to share, on the normal screen once the game has ended; a
  // game a signal stopped says so first (it counts as given up).
  if (const auto& result = plain ? plain::DailyResult() : play::DailyResult();
      result && (status == 0 || status > kSignalStatus)) {
    if (status != 0) out += "\nThe day's game was stopped, so it counts as given up.\n";
    out += "\n" + history::ShareText(*result, utf8);
  }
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
// day's result to share, or why there is none. `plain`: in the line mode.
int PlayDaily(bool shareOnly, bool plain) {
  // Without a terminal there is no game to play (but in the line mode), only
  // a look at how the day's game went: nothing is made for it.
  std::string noTerminal;
  const bool lookOnly = shareOnly || (!plain && !terminal::CheckStreams(noTerminal));
  const std::string path = history::HistoryPath();
  const std::string shown = history::kFileName;
  history::DailyLock lock;
  if (const int locked = lock.Take(path, lookOnly); locked == history::kDailyBusy) {
    std::fputs("zorps: the day's game is being played in another terminal: one game a day\n", stderr);
    return 1;
  } else if (!lock.Refusal().empty()) {
    std::fprintf(stderr, "zorps: no day's game: its lock file %s is not yours alone: %s\n",
                 terminal::ShownText(history::LockPath(shown)).c_str(), lock.Refusal().c_str());
    return 1;
  } else if (locked != 0 && lock.InLockFile()) {
    std::fprintf(stderr, "zorps: no day's game: its lock file %s cannot be used: %s\n",
                 terminal::ShownText(history::LockPath(shown)).c_str(), history::ReasonText(locked).c_str());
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
  return PlayDaysWord(date, utf8, plain);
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
  install::NoteProgram(argc > 0 ? argv[0] : nullptr);
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) return kUsageStatus;
  if (std::getenv(kLauncherAsks) != nullptr) return TellAction(*options);
  using Action = Options::Action;
  switch (options->action) {
    case Action::kHelp: return std::fputs(kUsage, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    case Action::kVersion: return std::fputs(kVersionText, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    case Action::kStats: return PrintStats(options->json);
    case Action::kDaily: return PlayDaily(options->share, options->plain);
    case Action::kPlay: break;
  }
  std::string out;
  std::string err;
  const int status =
      PlayInSession(options->plain ? shell::RunPlainSeries : shell::RunProgram, out, err, options->plain);
  Tell(out, err);
  return status;
}
