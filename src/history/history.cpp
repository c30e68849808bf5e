// SPDX-License-Identifier: MIT
// The history's line format and what is computed from its games: pure
// functions, with no file and no screen.
#include <algorithm>
#include <charconv>

#include "history/history.h"
#include "rules/rules.h"
#include "words/words.h"

namespace history {

std::optional<int> FieldNumber(std::string_view field, int most) {
  int value = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || ec != std::errc() || end != field.data() + field.size() || value < 0 || value > most)
    return std::nullopt;
  return value;
}

namespace {

constexpr int kFields = 8;
constexpr int kMaxPoints = 999;  // far above any score a game can reach
constexpr std::string_view kTimeShape = "dddd-dd-ddTdd:dd:ddZ";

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

std::optional<Outcome> OutcomeFrom(std::string_view name) {
  for (Outcome o : {Outcome::Won, Outcome::Lost, Outcome::GaveUp, Outcome::Started, Outcome::Playing})
    if (OutcomeName(o) == name) return o;
  return std::nullopt;
}

std::string_view ModeName(Mode mode) { return mode == Mode::Daily ? "daily" : "series"; }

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
  if (g.unfinished) return "not finished (counted as lost)";
  switch (g.outcome) {
    case Outcome::Won: return "won with the " + Ordinal(n) + " guess";
    case Outcome::Lost: return "lost after " + std::to_string(n) + " guesses";
    case Outcome::Started:
    case Outcome::Playing: return "being played";
    case Outcome::GaveUp: break;
  }
  return "given up after " + std::to_string(n) + (n == 1 ? " guess" : " guesses");
}

std::string_view OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::Started: return "started";
    case Outcome::Playing: return "playing";
    case Outcome::GaveUp: break;
  }
  return "gave-up";
}

int PointsOf(const Game& g) {
  int points = 0;
  for (std::size_t i = 0; i < g.clues.size(); ++i)
    points += rules::PointsFor(static_cast<int>(i) + 1, g.clues[i].guess == g.secret, g.clues[i].count);
  return points;
}

int MostPoints() { return rules::MostPoints(); }

std::string FormatLine(const Game& g) {
  std::string clues;
  for (const Clue& c : g.clues) {
    if (!clues.empty()) clues += ' ';
    clues += c.guess + "=" + std::to_string(c.count);
  }
  std::string line = std::to_string(kFormat);
  for (const std::string& field :  // appends: GCC 12 warns -Wrestrict, wrongly, on "\t" + string
       {g.time, g.secret, std::string(OutcomeName(g.outcome)), std::to_string(g.clues.size()), std::to_string(g.points),
        std::string(ModeName(g.mode)), clues}) {
    line += '\t';
    line += field;
  }
  if (!g.day.empty()) {
    line += '\t';
    line += kDayField;
    line += g.day;
  }
  if (g.hinted) {
    line += '\t';
    line += kHintField;
  }
  line += '\n';
  return line;
}

namespace {

// The next field of a line, up to a tab or the end; false when none is left.
bool NextField(std::string_view& rest, bool& more, std::string_view& field) {
  if (!more) return false;
  const auto at = rest.find('\t');
  field = rest.substr(0, at);
  more = at != std::string_view::npos;
  rest = more ? rest.substr(at + 1) : std::string_view();
  return true;
}

bool IsDate(std::string_view d) { return d.size() == 10 && IsTime(std::string(d) + "T00:00:00Z"); }

// Fields after the eighth are NAME=VALUE, each once; names this version
// does not know are left to the version that wrote them. False on a field
// that breaks that rule.
bool ParseExtraFields(std::string_view& line, bool& more, Game& g) {
  constexpr std::string_view kHintName = kHintField.substr(0, kHintField.find('=') + 1);
  std::string_view extra;
  while (NextField(line, more, extra)) {
    const auto eq = extra.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    const std::string_view name = extra.substr(0, eq + 1);
    if (name == kDayField) {
      if (!g.day.empty() || !IsDate(extra.substr(eq + 1))) return false;
      g.day.assign(extra.substr(eq + 1));
    } else if (name == kHintName) {
      if (g.hinted || extra != kHintField) return false;
      g.hinted = true;
    }
  }
  return true;
}

// A line without the one carriage return a spreadsheet may have saved it
// back with (only one: a line ending in two is damaged).
std::string_view WithoutCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// A line into `g`, reusing its storage (one pass reads many lines into one game).
bool ParseInto(std::string_view line, Game& g) {
  bool more = true;
  std::string_view f[kFields];
  for (std::string_view& field : f)
    if (!NextField(line, more, field)) return false;
  if (f[0] != "1") return false;  // kFormat
  g.time.assign(f[1]);
  g.secret.assign(f[2]);
  g.day.clear();
  g.unfinished = false;
  g.clues.clear();
  g.hinted = false;
  const auto outcome = OutcomeFrom(f[3]);
  const auto guesses = FieldNumber(f[4], rules::kMaxGuesses);
  const auto points = FieldNumber(f[5], kMaxPoints);
  if (!IsTime(g.time) || !words::IsWordText(g.secret) || !outcome || !guesses || !points) return false;
  if (f[6] != ModeName(Mode::Series) && f[6] != ModeName(Mode::Daily)) return false;
  g.outcome = *outcome;
  g.points = *points;
  g.mode = f[6] == ModeName(Mode::Daily) ? Mode::Daily : Mode::Series;
  std::string_view clues = f[7];
  while (!clues.empty()) {
    const auto space = clues.find(' ');
    const std::string_view item = clues.substr(0, space);
    clues = space == std::string_view::npos ? std::string_view() : clues.substr(space + 1);
    if (space != std::string_view::npos && clues.empty()) return false;  // a space at the end
    // GUESS=N: five letters, '=', one digit; the count the game gives for
    // this guess and secret.
    if (item.size() != words::kWordLength + 2 || item[words::kWordLength] != '=') return false;
    const std::string_view guess = item.substr(0, words::kWordLength);
    const int count = item.back() - '0';
    if (count < 0 || count > words::kWordLength || !words::IsWordText(guess) ||
        rules::CommonLetters(guess, g.secret) != count || g.clues.size() >= rules::kMaxGuesses)
      return false;
    g.clues.push_back(Clue{std::string(guess), count});
  }
  if (!ParseExtraFields(line, more, g)) return false;
  if (static_cast<int>(g.clues.size()) != *guesses) return false;
  // What each outcome means: a won game ends on the secret word, a lost one
  // after every guess missed it; a started one is a day's game at its first
  // guess, a playing one a day's game after a guess that did not end it.
  const bool endsOnSecret = !g.clues.empty() && g.clues.back().guess == g.secret;
  if (g.outcome == Outcome::Won && !endsOnSecret) return false;
  if (g.outcome == Outcome::Lost && (*guesses != rules::kMaxGuesses || endsOnSecret)) return false;
  if (g.outcome == Outcome::GaveUp && (*guesses >= rules::kMaxGuesses || endsOnSecret)) return false;
  if (InPlay(g.outcome) && (g.mode != Mode::Daily || g.day.empty() || endsOnSecret)) return false;
  if (g.outcome == Outcome::Playing && (g.clues.empty() || *guesses >= rules::kMaxGuesses)) return false;
  if (!g.day.empty() && g.mode != Mode::Daily) return false;
  // The points are the ones the clues give: a hand-edited score is refused.
  return g.points == PointsOf(g);
}

}  // namespace

std::optional<Game> ParseLine(std::string_view line) {
  Game g;
  if (!ParseInto(WithoutCarriageReturn(line), g)) return std::nullopt;
  return g;
}

bool GameLines::Take(std::string_view line) {
  line = WithoutCarriageReturn(line);
  if (line == kHeader || line.empty()) return false;
  if (!ParseInto(line, game_)) {
    ++malformed;
    return false;
  }
  return true;
}

namespace {

bool SameGame(const Game& a, const Game& b) { return a.time == b.time && a.secret == b.secret; }

}  // namespace

void Pairing::Give(const Game& g, const std::function<void(const Game&)>& each) {
  if (g.mode != Mode::Daily) {
    if (!pending_) return each(g);
    meanwhile_.push_back(g);
    // A day's game still open behind this many games was killed long ago.
    if (meanwhile_.size() > kMostHeldBack) Flush(each);
    return;
  }
  if (pending_ && SameGame(g, *pending_)) {
    // Its latest line so far: what was recorded before it was played before
    // it, whether it ends here, later or never.
    for (const Game& before : meanwhile_) each(before);
    meanwhile_.clear();
    if (InPlay(g.outcome)) {
      pending_ = g;
      return;
    }
    pending_.reset();  // settled
    return each(g);
  }
  if (g.time == doneTime_ && g.secret == doneSecret_) return;  // counted already, unfinished
  // Only one day's game runs at a time (it holds the lock): one still open
  // when another's line comes never ends.
  Flush(each);
  if (InPlay(g.outcome)) {
    pending_ = g;
    return;
  }
  each(g);
}

void Pairing::Flush(const std::function<void(const Game&)>& each) {
  if (!pending_) return;
  Game lost = std::move(*pending_);
  pending_.reset();
  lost.outcome = Outcome::Lost;
  lost.unfinished = true;
  doneTime_ = lost.time;
  doneSecret_ = lost.secret;
  each(lost);
  for (const Game& after : meanwhile_) each(after);
  meanwhile_.clear();
}

void ParseText(std::string_view text, GamesRead& into) {
  GameLines reader;
  Pairing pairing;
  const auto keep = [&into](const Game& g) { into.games.push_back(g); };
  while (!text.empty()) {
    const auto nl = text.find('\n');
    if (nl == std::string_view::npos) {
      ++into.torn;  // the write that would have ended it never finished
      break;
    }
    if (reader.Take(text.substr(0, nl))) pairing.Give(reader.Last(), keep);
    text.remove_prefix(nl + 1);
  }
  pairing.Flush(keep);
  into.malformed += reader.malformed;
}

std::optional<Game> DailyOf(const GamesRead& read, std::string_view date) {
  for (const Game& g : read.games)
    if (g.mode == Mode::Daily && g.Day() == date) return g;
  return std::nullopt;
}

namespace {

// The bars of a count from 0 to 5, lowest to full.
constexpr const char* kCountBars[words::kWordLength + 1] = {"\u2581", "\u2582", "\u2583", "\u2585", "\u2586", "\u2588"};

}  // namespace

std::string ShareText(const Game& g, bool utf8) {
  const int n = static_cast<int>(g.clues.size());
  std::string out = "Zorps, the day's word of ";  // appends: GCC 12 warns -Wrestrict, wrongly, on a chain of +
  out += g.Day();
  out += ": ";
  if (g.unfinished)
    out += "not finished (counted as lost)";
  else if (g.outcome == Outcome::Won)
    out += "won";
  else if (g.outcome == Outcome::Lost)
    out += "lost";
  else
    out += "given up";
  out += '\n';
  out += std::to_string(n) + "/" + std::to_string(rules::kMaxGuesses) + " guesses, " + std::to_string(g.points);
  out += g.points == 1 ? " point" : " points";
  if (g.hinted) out += ", a hint used";
  out += '\n';
  if (n > 0) {
    for (const Clue& c : g.clues) {
      const int count = std::clamp(c.count, 0, words::kWordLength);
      out += utf8 ? std::string(kCountBars[count]) : std::to_string(count);
    }
    out += "\n";
  }
  return out;
}

std::string DailyPlayedText(const Game& g, bool utf8) {
  return "The day's game of " + g.Day() + " was played already.\n\n" + ShareText(g, utf8) +
         "\nA new word comes at midnight.\n";
}

}  // namespace history
