// SPDX-License-Identifier: MIT
// The history's clock and calendar: the time a game is stamped with, the
// player's local day that the day's game turns with, and day numbers.
#include <charconv>
#include <ctime>

#include "history/history.h"

namespace history {

namespace {

// The clock the tests set, or none.
std::optional<std::time_t> FixedNow;

}  // namespace

std::time_t Now() { return FixedNow ? *FixedNow : std::time(nullptr); }

void SetClock(std::optional<std::time_t> now) { FixedNow = now; }

std::string NowUtc() {
  const std::time_t now = Now();
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string LocalDate() {
  const std::time_t now = Now();
  std::tm local{};
  localtime_r(&now, &local);  // reads TZ (tzset) as the system's clock shows it
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::int64_t DayNumber(std::string_view date) {
  const auto y = FieldNumber(date.substr(0, 4), 9999);
  const auto m = date.size() >= 7 ? FieldNumber(date.substr(5, 2), 12) : std::nullopt;
  const auto d = date.size() >= 10 ? FieldNumber(date.substr(8, 2), 31) : std::nullopt;
  if (!y || !m || !d) return 0;
  return DaysFromCivil(*y, static_cast<unsigned>(*m), static_cast<unsigned>(*d));
}

std::int64_t Today() { return DayNumber(LocalDate()); }

}  // namespace history
