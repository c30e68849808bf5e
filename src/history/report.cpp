// SPDX-License-Identifier: MIT
// The statistics report of the command lines (`zorps --stats`, `zorps-words
// stats`): the history read, its statistics laid out for the terminal.
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>

#include "console/locale.h"
#include "history/history.h"

namespace history {

namespace {

constexpr int kDefaultWidth = 80;

int OutputWidth() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  if (const char* columns = std::getenv("COLUMNS")) {
    char* end = nullptr;
    const long n = std::strtol(columns, &end, 10);
    if (end != columns && *end == '\0' && n > 0 && n < 10000) return static_cast<int>(n);
  }
  return kDefaultWidth;
}

}  // namespace

bool LocaleIsUtf8() { return console::TakeLocale(LC_CTYPE); }

Report StatsReport(const std::string& path, const std::string& shown, bool json) {
  Report report;
  // One pass: each game is counted as it is read, none kept.
  Tally tally;
  const Scan scan = ScanHistory(path, [&tally](const Game& g) { tally.Add(g); });
  if (scan.error != 0) {
    report.status = 1;
    report.err =
        "cannot read the history " + (scan.inRotated ? RotatedPath(shown) : shown) + ": " + ReasonText(scan.error);
    return report;
  }
  const Stats stats = tally.Finish(scan, Today());
  report.out = json ? StatsJson(stats) : StatsText(stats, OutputWidth(), LocaleIsUtf8(), shown);
  return report;
}

}  // namespace history
