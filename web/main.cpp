// SPDX-License-Identifier: MIT
// The game's entry point in a web page: the main menu, or the day's game when
// the page asks for it, in one session on the page's terminal. The page's
// glue has set up the files (the player's folder in the browser's storage,
// the bundled list) before this runs, and holds the day's lock (Web Locks)
// while the day's game plays.
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "console/browser/browser.h"
#include "console/console.h"
#include "console/terminal.h"
#include "history/history.h"
#include "main/program.h"
#include "play/play.h"
#include "words/words.h"

namespace {

// Where the page's glue puts the bundled list (web/glue.js).
constexpr const char* kBundledList = "/bundled/ZWORDS.ZOR";

// Runs `run` in a session on the page's terminal; what went wrong, for the
// page, or "".
std::string RunInPage(const std::function<void()>& run) {
  terminal::BrowserBackend page;
  const terminal::Session session(page);
  if (!session.Opened()) return session.Error();
  try {
    run();
  } catch (const words::ReadFailure& failure) {
    return "could not read ZWORDS.ZOR: " + failure.reason;
  } catch (const console::Interrupted&) {
    // Every addition and deletion was confirmed by the player: keep them.
    return words::SaveWordListQuietly();
  } catch (const std::exception& e) { return e.what(); }
  return {};
}

// The day's game of today, or the share text of the one already played.
std::string PlayDaily() {
  const std::string path = history::HistoryPath();
  const std::string date = history::LocalDate();
  history::Scan scan;
  const auto played = history::DailyIn(path, date, scan);
  if (scan.error != 0) return "no day's game without a history to record it: " + history::ReasonText(scan.error);
  if (played) {
    terminal::TellPage("share", history::ShareText(*played, true));
    return {};
  }
  int err = 0;
  std::string why;
  const std::vector<std::string> list = history::BundledWords(kBundledList, err, why);
  if (err != 0) return "no day's game: cannot read the bundled word list: " + why;
  const std::string word = history::DaysWordOf(list, history::DayNumber(date));
  words::SetDayWords(list);
  std::string error = RunInPage([&word, &date] { shell::RunDailyGame(word, date); });
  if (error.empty() && !play::DailyStopReason().empty())
    error = "the day's game stopped: its start could not be recorded: " + play::DailyStopReason();
  if (const auto& result = play::DailyResult(); result && error.empty())
    terminal::TellPage("share", history::ShareText(*result, true));
  return error;
}

// The test build takes its clock (ZORPS_TEST_NOW, seconds since 1970) and
// the seed of its secret words (ZORPS_TEST_SEED) from the page's address.
void SetTestHooks() {
#ifdef ZORPS_WEB_TESTING
  if (const char* now = std::getenv("ZORPS_TEST_NOW")) history::SetClock(std::strtoll(now, nullptr, 10));
  if (const char* seed = std::getenv("ZORPS_TEST_SEED")) words::SetSeed(std::strtoull(seed, nullptr, 10));
#endif
}

}  // namespace

// The page passes "--daily" for the day's game; nothing for the menu.
int main(int argc, char** argv) {
  SetTestHooks();
  const bool daily = argc > 1 && std::string(argv[1]) == "--daily";
  std::string error = daily ? PlayDaily() : RunInPage(shell::RunProgram);
  if (const std::string failure = history::FailureToTell(); !failure.empty())
    error += (error.empty() ? "" : "\n") + failure;
  if (!error.empty()) terminal::TellPage("error", error);
  terminal::TellPage("note", "The game has ended: reload the page to play again.");
  terminal::TellPage("ended", "");
  return error.empty() ? 0 : 1;
}
