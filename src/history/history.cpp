// SPDX-License-Identifier: MIT
// The history's line format and what is computed from its games: pure
// functions, with no file and no screen.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>

#include "gueslist/common.h"
#include "history/history.h"
#include "words/words.h"

namespace history {

namespace {

constexpr int kFields = 9;
constexpr int kFieldsWithoutHint = 8;  // a line written before the hint field
constexpr std::string_view kHinted = "hinted";
constexpr std::string_view kNotHinted = "-";
constexpr int kMaxGuesses = 20;
constexpr int kMaxPoints = 999;  // far above any score a game can reach
constexpr std::string_view kTimeShape = "dddd-dd-ddTdd:dd:ddZ";
// The chart's label column ("20 ") and the gap before a bar's number.
constexpr int kLabelWidth = 3;
constexpr int kNarrowest = 20;
constexpr int kWidest = 400;
// The fewest rows of the chart, so that a short history still shows a familiar shape.
constexpr int kFewestChartRows = 6;
constexpr int kEighths = 8;

bool IsTime(std::string_view t) {
  if (t.size() != kTimeShape.size()) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const bool digit = t[i] >= '0' && t[i] <= '9';
    if (kTimeShape[i] == 'd' ? !digit : t[i] != kTimeShape[i]) return false;
  }
  // Each part within its range (a second may be a leap second).
  auto part = [t](std::size_t at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
  const int month = part(5), day = part(8);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && part(11) <= 23 && part(14) <= 59 && part(17) <= 60;
}

// A whole field as a number from 0 to `most`.
std::optional<int> Number(std::string_view field, int most) {
  int value = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || ec != std::errc() || end != field.data() + field.size() || value < 0 || value > most)
    return std::nullopt;
  return value;
}

std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(by);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

std::optional<Outcome> OutcomeFrom(std::string_view name) {
  for (Outcome o : {Outcome::Won, Outcome::Lost, Outcome::GaveUp})
    if (OutcomeName(o) == name) return o;
  return std::nullopt;
}

std::string_view ModeName(Mode mode) { return mode == Mode::Daily ? "daily" : "series"; }

// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::string Percent(int part, int whole) {
  if (whole == 0) return "0";
  return std::to_string(static_cast<int>(std::lround(100.0 * part / whole)));
}

std::string OneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string Ordinal(int n) {
  const int lastTwo = n % 100;
  const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th"
                       : n % 10 == 1                    ? "st"
                       : n % 10 == 2                    ? "nd"
                       : n % 10 == 3                    ? "rd"
                                                        : "th";
  return std::to_string(n) + suffix;
}

}  // namespace

std::string HowItWent(const Game& g) {
  const int n = static_cast<int>(g.clues.size());
  switch (g.outcome) {
    case Outcome::Won: return "won with the " + Ordinal(n) + " guess";
    case Outcome::Lost: return "lost after " + std::to_string(n) + " guesses";
    case Outcome::GaveUp: break;
  }
  return "given up after " + std::to_string(n) + (n == 1 ? " guess" : " guesses");
}

namespace {

std::string Row(std::string_view label, const std::string& value) {
  std::string line(label);
  line.resize(16, ' ');
  return line + value + "\n";
}

// A bar of `eighths` eighths of a cell.
std::string Bar(int eighths, bool utf8) {
  if (!utf8) return std::string(static_cast<std::size_t>((eighths + kEighths / 2) / kEighths), '#');
  static const char* const kPartial[kEighths] = {"",       "\u258F", "\u258E", "\u258D",
                                                 "\u258C", "\u258B", "\u258A", "\u2589"};
  std::string bar;
  for (int i = 0; i < eighths / kEighths; ++i) bar += "\u2588";
  return bar + kPartial[eighths % kEighths];
}

}  // namespace

std::string_view OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::GaveUp: break;
  }
  return "gave-up";
}

std::string FormatLine(const Game& g) {
  std::string clues;
  for (const Clue& c : g.clues) {
    if (!clues.empty()) clues += ' ';
    clues += c.guess + "=" + std::to_string(c.count);
  }
  std::string line = std::to_string(kFormat);
  for (const std::string& field :
       {g.time, g.secret, std::string(OutcomeName(g.outcome)), std::to_string(g.clues.size()), std::to_string(g.points),
        std::string(ModeName(g.mode)), clues, std::string(g.hinted ? kHinted : kNotHinted)})
    line += "\t" + field;
  return line + "\n";
}

std::optional<Game> ParseLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a spreadsheet saved it back
  const std::vector<std::string_view> f = Split(line, '\t');
  if ((f.size() != kFields && f.size() != kFieldsWithoutHint) || f[0] != std::to_string(kFormat)) return std::nullopt;
  Game g;
  if (f.size() == kFields) {
    if (f[8] != kHinted && f[8] != kNotHinted) return std::nullopt;
    g.hinted = f[8] == kHinted;
  }
  g.time = std::string(f[1]);
  g.secret = std::string(f[2]);
  const auto outcome = OutcomeFrom(f[3]);
  const auto guesses = Number(f[4], kMaxGuesses);
  const auto points = Number(f[5], kMaxPoints);
  if (!IsTime(g.time) || !words::IsWordText(g.secret) || !outcome || !guesses || !points) return std::nullopt;
  if (f[6] != ModeName(Mode::Series) && f[6] != ModeName(Mode::Daily)) return std::nullopt;
  g.outcome = *outcome;
  g.points = *points;
  g.mode = f[6] == ModeName(Mode::Daily) ? Mode::Daily : Mode::Series;
  if (!f[7].empty()) {
    for (std::string_view item : Split(f[7], ' ')) {
      const auto eq = item.find('=');
      if (eq == std::string_view::npos) return std::nullopt;
      const auto count = Number(item.substr(eq + 1), words::kWordLength);
      // The count is the one the game gives for this guess and secret.
      if (!words::IsWordText(item.substr(0, eq)) || !count ||
          gueslist::CommonLetters(item.substr(0, eq), g.secret) != *count)
        return std::nullopt;
      g.clues.push_back(Clue{std::string(item.substr(0, eq)), *count});
    }
  }
  if (static_cast<int>(g.clues.size()) != *guesses) return std::nullopt;
  // What each outcome means: a won game ends on the secret word, a lost one
  // after every guess missed it.
  const bool endsOnSecret = !g.clues.empty() && g.clues.back().guess == g.secret;
  if (g.outcome == Outcome::Won && !endsOnSecret) return std::nullopt;
  if (g.outcome == Outcome::Lost && (*guesses != kMaxGuesses || endsOnSecret)) return std::nullopt;
  if (g.outcome == Outcome::GaveUp && (*guesses >= kMaxGuesses || endsOnSecret)) return std::nullopt;
  return g;
}

void ParseText(std::string_view text, Read& into) {
  while (!text.empty()) {
    const auto nl = text.find('\n');
    if (nl == std::string_view::npos) {
      ++into.torn;  // the write that would have ended it never finished
      return;
    }
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a spreadsheet saved it back
    if (line == kHeader || line == kHeaderWithoutHint || line.empty()) continue;
    if (auto game = ParseLine(line))
      into.games.push_back(std::move(*game));
    else
      ++into.malformed;
  }
}

std::string NowUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::int64_t DayNumber(std::string_view date) {
  const auto y = Number(date.substr(0, 4), 9999);
  const auto m = date.size() >= 7 ? Number(date.substr(5, 2), 12) : std::nullopt;
  const auto d = date.size() >= 10 ? Number(date.substr(8, 2), 31) : std::nullopt;
  if (!y || !m || !d) return 0;
  return DaysFromCivil(*y, static_cast<unsigned>(*m), static_cast<unsigned>(*d));
}

std::int64_t Today() { return DayNumber(NowUtc()); }

Stats Compute(const Read& read, std::int64_t today) {
  Stats s;
  s.wonIn.assign(kMaxGuesses, 0);
  s.torn = read.torn;
  s.malformed = read.malformed;
  long totalPoints = 0;
  // Each day's daily game: the first one of the day counts.
  std::map<std::int64_t, bool> dailyWon;
  for (const Game& g : read.games) {
    ++s.played;
    totalPoints += g.points;
    if (!s.best || g.points > s.best->points) s.best = g;
    if (g.outcome == Outcome::Won) {
      ++s.won;
      if (g.hinted) ++s.wonWithHint;
      s.longestStreak = std::max(s.longestStreak, ++s.streak);
      const std::size_t n = g.clues.size();
      if (n >= 1 && n <= s.wonIn.size()) ++s.wonIn[n - 1];
    } else {
      (g.outcome == Outcome::Lost ? s.lost : s.gaveUp) += 1;
      s.streak = 0;
    }
    if (g.mode == Mode::Daily) dailyWon.emplace(DayNumber(g.Date()), g.outcome == Outcome::Won);
  }
  if (s.played > 0) s.averagePoints = static_cast<double>(totalPoints) / s.played;
  std::int64_t lastWonDay = 0;
  int run = 0;
  for (const auto& [day, won] : dailyWon) {
    ++s.dailyPlayed;
    if (!won) {
      run = 0;
      continue;
    }
    ++s.dailyWon;
    run = (run > 0 && day == lastWonDay + 1) ? run + 1 : 1;
    lastWonDay = day;
    s.longestDailyStreak = std::max(s.longestDailyStreak, run);
  }
  s.dailyStreak = (run > 0 && lastWonDay >= today - 1) ? run : 0;
  return s;
}

std::string StatsText(const Stats& s, int width, bool utf8, std::string_view source) {
  width = std::clamp(width, kNarrowest, kWidest);
  std::string out;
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
      int rows = kFewestChartRows;
      int most = 0;
      for (int n = 1; n <= static_cast<int>(s.wonIn.size()); ++n) {
        if (s.wonIn[n - 1] > 0) rows = std::max(rows, n);
        most = std::max(most, s.wonIn[n - 1]);
      }
      const int barRoom = std::max(1, width - kLabelWidth - 1 - static_cast<int>(std::to_string(most).size()));
      for (int n = 1; n <= rows; ++n) {
        const int count = s.wonIn[n - 1];
        char label[16];
        std::snprintf(label, sizeof label, "%2d ", n);
        out += label;
        if (count > 0) {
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

std::optional<Game> DailyOf(const Read& read, std::string_view date) {
  for (const Game& g : read.games)
    if (g.mode == Mode::Daily && g.Date() == date) return g;
  return std::nullopt;
}

std::string DailyPlayedText(const Game& g) {
  std::string out = "Today's word (" + g.Date() + ") was played at " + g.time.substr(11, 5) + " UTC: " + HowItWent(g) +
                    ", " + std::to_string(g.points) + " points.\n";
  for (std::size_t i = 0; i < g.clues.size(); ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "%3zu  %s  %d\n", i + 1, g.clues[i].guess.c_str(), g.clues[i].count);
    out += line;
  }
  if (g.outcome != Outcome::Won) out += "The word was " + g.secret + ".\n";
  return out + "A new word comes at midnight UTC.\n";
}

}  // namespace history
