// SPDX-License-Identifier: MIT
// The history file ZHISTORY.TSV beside the word list: one tab-separated line
// for every game that ended, appended under a lock, rotated past a size
// limit; and what is read back from it (the games, the statistics).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace history {

inline constexpr const char* kFileName = "ZHISTORY.TSV";
inline constexpr const char* kRotatedName = "ZHISTORY.1.TSV";
// The format version, written first in every line.
inline constexpr int kFormat = 1;
// The header line (without its line end): the names of the columns. The
// last column came later: a file begun before it keeps the header without
// it, and its lines without the field read as games played without a hint.
inline constexpr std::string_view kHeader = "format\ttime\tsecret\toutcome\tguesses\tpoints\tmode\tclues\thint";
inline constexpr std::string_view kHeaderWithoutHint = "format\ttime\tsecret\toutcome\tguesses\tpoints\tmode\tclues";
// Past this size the next append moves the file aside as the rotated file.
inline constexpr std::int64_t kRotateBytes = std::int64_t{4} * 1024 * 1024;

enum class Outcome { Won, Lost, GaveUp };
enum class Mode { Series, Daily };

// One guess and the count the game showed for it (5 for the secret word).
struct Clue {
  std::string guess;
  int count = 0;
};

// One finished game, as one line of the file.
struct Game {
  std::string time;  // UTC, ISO 8601: 2026-12-21T01:49:05Z
  std::string secret;
  Outcome outcome = Outcome::GaveUp;
  int points = 0;
  Mode mode = Mode::Series;
  std::vector<Clue> clues;  // every guess in order; their number is the guess count
  bool hinted = false;      // the player asked for a hint (the field "hint": "hinted" or "-")
  std::string Date() const { return time.substr(0, 10); }
};

// The line of a game, with its line end.
std::string FormatLine(const Game& game);
// A line (without its line end) back as a game; std::nullopt when it is not
// one (another format, a field out of place, a hand edit gone wrong).
std::optional<Game> ParseLine(std::string_view line);
std::string_view OutcomeName(Outcome outcome);
// How a game ended, in words: "won with the 4th guess", "given up after 3 guesses".
std::string HowItWent(const Game& game);

// What a read of a history found.
struct Read {
  std::vector<Game> games;  // oldest first: the rotated file's, then the file's
  int torn = 0;             // a last line without its line end (a write cut short)
  int malformed = 0;        // lines that are not a game (the header excepted)
  int error = 0;            // 0, or why the file could not be read (as words::Reason)
  bool inRotated = false;   // the error is the rotated file's, not the history's own
};
// Parses a file's whole text.
void ParseText(std::string_view text, Read& into);
// Reads the history at `path` and the rotated file beside it, under a shared
// lock, only regular files. A missing file is an empty history.
Read ReadHistory(const std::string& path);

// The history beside the word list (words::FileName()), or beside the list at `listPath`.
std::string HistoryPath();
std::string PathBeside(const std::string& listPath);
// The rotated file beside a history (kRotatedName beside kFileName).
std::string RotatedPath(const std::string& path);

// Appends the game's line to the history at `path`: one write under
// O_APPEND, under an exclusive lock, after a header when the file is new,
// after moving a file past kRotateBytes aside. Never waits long for a lock.
// 0, or why not (as words::Reason).
int AppendGame(const std::string& path, const Game& game);

// The current time as the time field.
std::string NowUtc();
// Days since 1970-01-01 (UTC) for a time field's date, or of now.
std::int64_t DayNumber(std::string_view date);
std::int64_t Today();

// Records a finished game in HistoryPath(). A failure is kept, to be told
// once (FailureToTell), and never stops the game.
void RecordGame(const Game& game);
// The one-line message of the first failure not yet told, or "" (then or
// from now on: it is given out only once in a run).
std::string FailureToTell();
// Forgets a failure kept and that one was told (tests).
void ForgetFailures();
// Why a history operation failed, in a few words.
std::string ReasonText(int error);

// The statistics of a history.
struct Stats {
  int played = 0, won = 0, lost = 0, gaveUp = 0;
  int wonWithHint = 0;                // of the won games, those the player asked for a hint in
  int streak = 0, longestStreak = 0;  // won games in a row, at the end and at most
  double averagePoints = 0;
  std::optional<Game> best;  // most points, the earliest of equals
  std::vector<int> wonIn;    // wonIn[n - 1]: games won with guess n (20 entries)
  int dailyPlayed = 0, dailyWon = 0;
  int dailyStreak = 0, longestDailyStreak = 0;  // days in a row with a daily game won
  int torn = 0, malformed = 0;
};
// `today` ends the current daily streak: a streak counts now when its last
// day is today or yesterday.
Stats Compute(const Read& read, std::int64_t today);
// The statistics as text, `width` columns wide at most; the chart in block
// characters (`utf8`) or '#'.
std::string StatsText(const Stats& stats, int width, bool utf8, std::string_view source);
std::string StatsJson(const Stats& stats);

// The daily game of `date` (YYYY-MM-DD) in a history, the first one played.
std::optional<Game> DailyOf(const Read& read, std::string_view date);
// What `zorps --daily` says when the day's game was played already.
std::string DailyPlayedText(const Game& game);

// What `--stats` prints for the history at `path`, sized to the terminal on
// standard output (its width, else COLUMNS, else 80 columns) in block
// characters where the locale is UTF-8: status 0 with the text, or 1 with
// the reason the history could not be read. `shown` is how the path is
// shown (printable).
struct Report {
  int status = 0;
  std::string out;
  std::string err;
};
Report StatsReport(const std::string& path, const std::string& shown, bool json);

}  // namespace history
