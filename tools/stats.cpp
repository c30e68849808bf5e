// SPDX-License-Identifier: MIT
// stats [--json]: the statistics of the games in a history.
#include <ostream>

#include "commands.h"
#include "history/history.h"
#include "wordtool.h"

namespace wordtool {

int Stats(const std::string& historyPath, bool json, std::ostream& out, std::ostream& err) {
  const history::Report report = history::StatsReport(historyPath, Printable(historyPath), json);
  out << report.out;
  if (!report.err.empty()) err << "zorps-words: " << report.err << "\n";
  return Flushed(out, err) ? report.status : 1;
}

}  // namespace wordtool
