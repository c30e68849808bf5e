// SPDX-License-Identifier: MIT
// The statistics report of the command lines (`zorps --stats`, `zorps-words
// stats`): the history read, its statistics laid out for the terminal.
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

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

bool LocaleIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace

Report StatsReport(const std::string& path, const std::string& shown, bool json) {
  Report report;
  const Read read = ReadHistory(path);
  if (read.error != 0) {
    report.status = 1;
    report.err =
        "cannot read the history " + (read.inRotated ? RotatedPath(shown) : shown) + ": " + ReasonText(read.error);
    return report;
  }
  const Stats stats = Compute(read, Today());
  report.out = json ? StatsJson(stats) : StatsText(stats, OutputWidth(), LocaleIsUtf8(), shown);
  return report;
}

}  // namespace history
