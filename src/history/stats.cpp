// SPDX-License-Identifier: MIT
// The statistics of the games played: one pass over the history (Tally), and
// their report as text for the terminal and as JSON for scripts.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "history/history.h"
#include "rules/rules.h"

namespace history {

namespace {

// The chart's label column ("20 ") and the gap before a bar's number.
constexpr int kLabelWidth = 3;
// StatsText clamps its width to these two bounds: the lower one leaves the chart's bars some room
// beside label and count, the upper one limits how long a bar's string can grow.
constexpr int kNarrowest = 20;
constexpr int kWidest = 400;
// The fewest rows of the chart, so that a short history still shows a familiar shape.
constexpr int kFewestChartRows = 6;
// Bar lengths are counted in eighths of a cell in both styles, as the block characters come in
// steps of an eighth; '#' bars are rounded to whole cells only in Bar.
constexpr int kEighths = 8;

// A whole of 0 gives "0" instead of a division by zero. Otherwise rounded to the nearest whole
// number, halves up: 1 of 8 is 12.5 and gives "13".
std::string Percent(int part, int whole) {
  if (whole == 0) return "0";
  return std::to_string(static_cast<int>(std::lround(100.0 * part / whole)));
}

std::string OneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The value starts at column 16. resize would also cut a longer label, so a new one must stay
// under 16 characters.
std::string Row(std::string_view label, const std::string& value) {
  std::string line(label);
  line.resize(16, ' ');
  return line + value + "\n";
}

// A bar of `eighths` eighths of a cell.
std::string Bar(int eighths, bool utf8) {
  // Rounds to the nearest cell: 12 eighths give two '#', 11 give one. Under 4 eighths nothing
  // would show, so StatsText asks for at least 8 here.
  if (!utf8) return std::string(static_cast<std::size_t>((eighths + kEighths / 2) / kEighths), '#');
  // Indexed by the eighths left after the full cells, with nothing at 0: 20 eighths are two full
  // blocks and the half block at index 4.
  static const char* const kPartial[kEighths] = {"",       "\u258F", "\u258E", "\u258D",
                                                 "\u258C", "\u258B", "\u258A", "\u2589"};
  std::string bar;
  for (int i = 0; i < eighths / kEighths; ++i) bar += "\u2588";
  return bar + kPartial[eighths % kEighths];
}

// The days a time field can name, from 0000-01-01 to 9999-12-31 (DaysFromCivil
// of each), as constants: no code runs for them when the program starts.
constexpr std::int64_t kFirstDay = -719528;
constexpr std::int64_t kLastDay = 2932896;

}  // namespace

// Games must come in the order played: the winning streak and the choice among equal best games
// depend on it. Any outcome but Won and Lost is counted as given up.
void Tally::Add(const Game& g) {
  if (wonIn_.empty()) wonIn_.assign(rules::kMaxGuesses, 0);
  ++played_;
  totalPoints_ += g.points;
  // Strictly greater, so the earliest of equal games stays the best.
  if (!best_ || g.points > best_->points) best_ = g;
  if (g.outcome == Outcome::Won) {
    ++won_;
    if (g.hinted) ++wonWithHint_;
    longestStreak_ = std::max(longestStreak_, ++streak_);
    const std::size_t n = g.clues.size();
    // A won game whose number of clues is outside 1 to 20 still counts as won, but has no place in
    // the chart.
    if (n >= 1 && n <= wonIn_.size()) ++wonIn_[n - 1];
  } else {
    (g.outcome == Outcome::Lost ? lost_ : gaveUp_) += 1;
    streak_ = 0;
  }
  // A daily game has already counted in the totals and the winning streak above; what follows is
  // only for the daily figures.
  if (g.mode != Mode::Daily) return;
  const std::int64_t day = DayNumber(g.Day());
  if (day < kFirstDay || day > kLastDay) return;  // a parsed line always names one
  // A day's games follow one another: one entry for the first of each run.
  if (days_.empty() || days_.back().day != day) days_.push_back(DayGame{day, g.outcome == Outcome::Won});
}

Stats Tally::Finish(const Scan& scan, std::int64_t today) const {
  Stats s;
  s.played = played_;
  s.won = won_;
  s.wonWithHint = wonWithHint_;
  s.lost = lost_;
  s.gaveUp = gaveUp_;
  s.streak = streak_;
  s.longestStreak = longestStreak_;
  s.best = best_;
  // Readers index this by guess number, so it has its full length even when no game was added.
  s.wonIn = wonIn_.empty() ? std::vector<int>(rules::kMaxGuesses, 0) : wonIn_;
  s.torn = scan.torn;
  s.malformed = scan.malformed;
  if (played_ > 0) s.averagePoints = static_cast<double>(totalPoints_) / played_;
  // By day, the first game of each day as the history has them first.
  std::vector<DayGame> days = days_;
  // Stable, so that games of one day keep the history's order. Entries for day 10 lost, 11 won, 10
  // won become 10 lost, 10 won, 11 won; the loop then skips the second 10, and the day stays lost.
  std::stable_sort(days.begin(), days.end(), [](const DayGame& a, const DayGame& b) { return a.day < b.day; });
  std::int64_t lastWonDay = 0;
  int run = 0;
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (i > 0 && days[i].day == days[i - 1].day) continue;
    const std::int64_t day = days[i].day;
    ++s.dailyPlayed;
    if (!days[i].won) {
      run = 0;
      continue;
    }
    ++s.dailyWon;
    // Won days 100, 101 and 103 give runs of 1, 2 and 1: the missing day 102 starts a new run, and
    // the longest stays 2.
    run = (run > 0 && day == lastWonDay + 1) ? run + 1 : 1;
    lastWonDay = day;
    s.longestDailyStreak = std::max(s.longestDailyStreak, run);
  }
  // A last win yesterday still counts, as today's game may not have been played yet. With today
  // 102, a run ending on 101 stands and one ending on 100 is over; a loss today has already set
  // the run to 0.
  s.dailyStreak = (run > 0 && lastWonDay >= today - 1) ? run : 0;
  return s;
}

Stats Compute(const GamesRead& read, std::int64_t today) {
  Tally tally;
  for (const Game& g : read.games) tally.Add(g);
  Scan scan;
  scan.torn = read.torn;
  scan.malformed = read.malformed;
  return tally.Finish(scan, today);
}

std::string StatsText(const Stats& s, int width, bool utf8, std::string_view source) {
  width = std::clamp(width, kNarrowest, kWidest);
  std::string out;
  // Even without a game the text goes on to the line on damaged lines at the end.
  if (s.played == 0) {
    out = "No games recorded yet in " + std::string(source) + ".\n";
  } else {
    out += Row("Games played", std::to_string(s.played));
    out += Row("Won", std::to_string(s.won) + " (" + Percent(s.won, s.played) + "%)");
    if (s.wonWithHint > 0) out += Row("  with a hint", std::to_string(s.wonWithHint));
    out += Row("Lost", std::to_string(s.lost));
    out += Row("Given up", std::to_string(s.gaveUp));
    out += Row("Winning streak", std::to_string(s.streak) + " now, " + std::to_string(s.longestStreak) + " at most");
    out += Row("Average points", OneDecimal(s.averagePoints));
    if (s.best)
      out += Row("Best game", std::to_string(s.best->points) + " points, " + s.best->secret + " " + HowItWent(*s.best) +
                                  " on " + s.best->Date());
    if (s.dailyPlayed > 0)
      out += Row("Daily games", std::to_string(s.dailyPlayed) + " played, " + std::to_string(s.dailyWon) +
                                    " won; streak " + std::to_string(s.dailyStreak) + " now, " +
                                    std::to_string(s.longestDailyStreak) + " at most");
    out += "\nGuesses in won games\n";
    if (s.won == 0) {
      out += "  (no game won yet)\n";
    } else {
      // The chart reaches to the latest guess that won a game, but not under the minimum: wins
      // with guesses 3 and 9 give 9 rows, wins up to guess 4 give 6.
      int rows = kFewestChartRows;
      int most = 0;
      for (int n = 1; n <= static_cast<int>(s.wonIn.size()); ++n) {
        if (s.wonIn[n - 1] > 0) rows = std::max(rows, n);
        most = std::max(most, s.wonIn[n - 1]);
      }
      // What is left after the label, the gap and the widest count: at width 80 with a largest
      // count of 12, 80 - 3 - 1 - 2 = 74 cells.
      const int barRoom = std::max(1, width - kLabelWidth - 1 - static_cast<int>(std::to_string(most).size()));
      for (int n = 1; n <= rows; ++n) {
        const int count = s.wonIn[n - 1];
        char label[16];
        std::snprintf(label, sizeof label, "%2d ", n);
        out += label;
        if (count > 0) {
          // The largest count fills barRoom and the others are in proportion: 5 of 12 over 74
          // cells is 246.7, so 247 eighths. The minimum, an eighth or one '#', keeps a rare count
          // from rounding to no bar. most is at least count here, so never 0.
          const int eighths =
              std::max(utf8 ? 1 : kEighths,
                       static_cast<int>(std::lround(static_cast<double>(count) * barRoom * kEighths / most)));
          out += Bar(eighths, utf8) + " ";
        }
        out += std::to_string(count) + "\n";
      }
    }
  }
  if (s.torn + s.malformed > 0)
    out += "Skipped " + std::to_string(s.torn + s.malformed) + " damaged line" +
           (s.torn + s.malformed == 1 ? "" : "s") + " (" + std::to_string(s.torn) + " torn, " +
           std::to_string(s.malformed) + " malformed).\n";
  return out;
}

std::string StatsJson(const Stats& s) {
  std::string j = "{\"format\":" + std::to_string(kFormat);
  // Each field brings its own leading comma, which works because "format" is already written. The
  // value goes in as it is, so it must be JSON already, with quotes around a string.
  auto field = [&j](std::string_view name, const std::string& value) {
    j += ",\"" + std::string(name) + "\":" + value;
  };
  field("played", std::to_string(s.played));
  field("won", std::to_string(s.won));
  field("lost", std::to_string(s.lost));
  field("given_up", std::to_string(s.gaveUp));
  field("win_percent", Percent(s.won, s.played));
  field("streak", std::to_string(s.streak));
  field("longest_streak", std::to_string(s.longestStreak));
  field("average_points", OneDecimal(s.averagePoints));
  // The key is written even without a best game, as null, so the set of keys stays the same.
  if (s.best)
    field("best", "{\"time\":\"" + s.best->time + "\",\"secret\":\"" + s.best->secret + "\",\"outcome\":\"" +
                      std::string(OutcomeName(s.best->outcome)) + "\",\"guesses\":" +
                      std::to_string(s.best->clues.size()) + ",\"points\":" + std::to_string(s.best->points) + "}");
  else
    field("best", "null");
  std::string counts = "[";
  for (std::size_t i = 0; i < s.wonIn.size(); ++i) {
    if (i > 0) counts += ',';
    counts += std::to_string(s.wonIn[i]);
  }
  field("won_in", counts + "]");
  field("won_with_hint", std::to_string(s.wonWithHint));
  field("daily", "{\"played\":" + std::to_string(s.dailyPlayed) + ",\"won\":" + std::to_string(s.dailyWon) +
                     ",\"streak\":" + std::to_string(s.dailyStreak) +
                     ",\"longest_streak\":" + std::to_string(s.longestDailyStreak) + "}");
  field("skipped", "{\"torn\":" + std::to_string(s.torn) + ",\"malformed\":" + std::to_string(s.malformed) + "}");
  return j + "}\n";
}

}  // namespace history
