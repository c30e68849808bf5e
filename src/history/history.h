// SPDX-License-Identifier: MIT
// The history file ZHISTORY.TSV beside the word list: one tab-separated line
// for every game that ended (and one when a day's game starts), appended
// under a lock, rotated past a size limit; what is read back from it (the
// games, the statistics, in one pass); and the day's game: its calendar day,
// its word and the result to share. docs/history.md describes the format.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/rules.h"
#include "safefile/errors.h"
#include "safefile/safefile.h"

namespace history {

inline constexpr const char* kFileName = "ZHISTORY.TSV";
inline constexpr const char* kRotatedName = "ZHISTORY.1.TSV";
// The format version, written first in every line.
inline constexpr int kFormat = 1;
// The header line (without its line end): the names of the columns.
inline constexpr std::string_view kHeader = "format\ttime\tsecret\toutcome\tguesses\tpoints\tmode\tclues";
// The field after the eighth that names a day's game's calendar day.
inline constexpr std::string_view kDayField = "day=";
// The field after the eighth that marks a game where the player asked for a hint.
inline constexpr std::string_view kHintField = "hint=yes";
// Past this size the next append moves the file aside as the rotated file.
inline constexpr std::int64_t kRotateBytes = std::int64_t{4} * 1024 * 1024;

// Started is the line a day's game writes at its first guess, Playing the
// one it writes after every later guess that does not end it (every guess so
// far); the line written when it ends settles them. Readers never pass a
// started or playing game on: one that was never settled comes out as lost
// (Game::unfinished), with the guesses of its last line.
enum class Outcome { Won, Lost, GaveUp, Started, Playing };
// Whether a line of that outcome is a day's game still running when written.
inline bool InPlay(Outcome outcome) { return outcome == Outcome::Started || outcome == Outcome::Playing; }
enum class Mode { Series, Daily };

// One guess and the count the game showed for it (5 for the secret word).
using Clue = rules::Clue;

// One finished game, as one line of the file.
struct Game {
  std::string time;  // UTC, ISO 8601: 2026-12-21T01:49:05Z
  std::string secret;
  Outcome outcome = Outcome::GaveUp;
  int points = 0;
  Mode mode = Mode::Series;
  std::vector<Clue> clues;  // every guess in order; their number is the guess count
  // The day's game's calendar day where it was played (local time,
  // YYYY-MM-DD), written as the field day=...; empty in a series game and in
  // day's games written before the day turned at local midnight.
  std::string day;
  // A day's game whose start is in the history and whose end never came
  // (a kill, a crash, a hang-up): read back as lost.
  bool unfinished = false;
  bool hinted = false;  // the player asked for a hint (the field hint=yes)
  std::string Date() const { return time.substr(0, 10); }
  // The calendar day the game counts for: its day field, else its UTC date.
  std::string Day() const { return day.empty() ? Date() : day; }
};

// The points a game's clues give: every miss's count, and the points on
// offer for the guess that found the word.
int PointsOf(const Game& game);
// The most points a game can earn (19 misses of 5 and the 20th guess's points).
int MostPoints();

// The line of a game, with its line end.
std::string FormatLine(const Game& game);
// A line (without its line end) back as a game; std::nullopt when it is not
// one (another format, a field out of place, a hand edit gone wrong).
std::optional<Game> ParseLine(std::string_view line);
std::string_view OutcomeName(Outcome outcome);
// How a game ended, in words: "won with the 4th guess", "given up after 3 guesses".
std::string HowItWent(const Game& game);

// The games a read of a history found, and what it could not take.
struct GamesRead {
  std::vector<Game> games;  // oldest first: the rotated file's, then the file's
  int torn = 0;             // a last line without its line end (a write cut short)
  int malformed = 0;        // lines that are not a game (the header excepted)
  int error = 0;            // 0, or why the file could not be read (as ReasonText)
  bool inRotated = false;   // the error is the rotated file's, not the history's own
};
// Parses a file's whole text.
void ParseText(std::string_view text, GamesRead& into);

// The pieces of one pass: lines into games, reusing one game's storage...
class GameLines {
 public:
  // True when `line` (without its line end) is a game, then in Game();
  // false for the header, an empty line or a line that is not a game
  // (counted in `malformed`).
  bool Take(std::string_view line);
  const Game& Last() const { return game_; }
  int malformed = 0;

 private:
  Game game_;
};
// ...and a day's game's lines paired with its end: each game goes on to
// `each` once, in the order played. The day's game's latest line is held back
// (one game at most: the day's lock) until its end comes or cannot come any
// more; the games recorded after that line (in another terminal meanwhile,
// or after the day's game was killed) wait with it. A settled game counts
// where it ended; an unsettled one where its last line was written, before
// the games that came after it.
class Pairing {
 public:
  void Give(const Game& game, const std::function<void(const Game&)>& each);
  // The end of the history: a day's game still held back is unfinished, lost.
  void Flush(const std::function<void(const Game&)>& each);
  // The most games held back behind a day's game: past them it counts as
  // unfinished where it stood, and a late end of it is not counted again.
  static constexpr std::size_t kMostHeldBack = 256;

 private:
  std::optional<Game> pending_;
  std::vector<Game> meanwhile_;        // games recorded after the pending game's latest line
  std::string doneTime_, doneSecret_;  // the last game counted unfinished: its later lines are skipped
};

// What one pass over a history found besides its games.
struct Scan {
  int torn = 0, malformed = 0;
  int error = 0;           // 0, or why a file could not be read (as ReasonText)
  bool inRotated = false;  // the error is the rotated file's
};
// Reads the history at `path` and the rotated file beside it (that one
// first), only regular files, and gives every game to `each` in order, a
// day's game once (settled, or unfinished and lost). The files are read in
// pieces, so memory stays the same whatever their size; the shared lock is
// held only while their sizes are taken (a history is only ever appended to,
// and a rotation renames it whole). A missing file is an empty history.
Scan ScanHistory(const std::string& path, const std::function<void(const Game&)>& each);
// The same, keeping every game (the review of one game needs them).
GamesRead ReadHistory(const std::string& path);

// The history beside the word list (words::FileName()), or beside the list at `listPath`.
std::string HistoryPath();
std::string PathBeside(const std::string& listPath);
// The rotated file beside a history (kRotatedName beside kFileName). A
// history reached through symbolic links rotates where they lead: the
// rotated file is beside the file itself, for every folder linking to it.
std::string RotatedPath(const std::string& path);
// The day's lock file beside a history (ZHISTORY.LCK beside ZHISTORY.TSV).
std::string LockPath(const std::string& path);

// Appends the game's line to the history at `path` under O_APPEND and an
// exclusive lock: the line in one write, after the header when the file is
// new, after a line end when the last line was torn, after moving a file
// past kRotateBytes aside (in the folder the links lead to; a file with other
// hard links is not moved, as a rename would split it: it grows instead); a
// write that falls short is cut back off; flushed to the disk (fdatasync, and
// the folder after a rotation or a new file). A new history is the player's
// alone (mode 0600). Never waits long for a lock. 0, or why not (as ReasonText).
int AppendGame(const std::string& path, const Game& game);
// Writes the start of the day's game `game` to the history at HistoryPath(),
// before its first count shows: from here on the day is played, whatever
// stops the game. 0, or why it could not be written.
int RecordStart(const Game& game);

// The clock and the calendar (clock.cpp). The clock: the system's, or one
// the tests set.
std::time_t Now();
void SetClock(std::optional<std::time_t> now);
// The current time as the time field (UTC).
std::string NowUtc();
// The player's calendar day now, in local time: YYYY-MM-DD. The day's game
// turns at local midnight.
std::string LocalDate();
// A whole field of digits as a number from 0 to `most`; nothing for any
// other text (a sign, a blank, a number past `most`).
std::optional<int> FieldNumber(std::string_view field, int most);
// Days since 1970-01-01 for a date (YYYY-MM-DD, or a time field), or of the
// local calendar day now.
std::int64_t DayNumber(std::string_view date);
// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d);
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
// The statistics gathered one game at a time, in the order played; memory
// stays the same however many games.
class Tally {
 public:
  void Add(const Game& game);
  // `today` ends the current daily streak: a streak counts now when its last
  // day is today or yesterday.
  Stats Finish(const Scan& scan, std::int64_t today) const;

 private:
  long totalPoints_ = 0;
  int played_ = 0, won_ = 0, wonWithHint_ = 0, lost_ = 0, gaveUp_ = 0, streak_ = 0, longestStreak_ = 0;
  std::optional<Game> best_;
  std::vector<int> wonIn_;
  // The day's games by day number, in the history's order, one entry for each
  // run of games of one day: the first of a day counts (Finish sorts them).
  struct DayGame {
    std::int64_t day;
    bool won;
  };
  std::vector<DayGame> days_;
};
Stats Compute(const GamesRead& read, std::int64_t today);
// The statistics as text, `width` columns wide at most; the chart in block
// characters (`utf8`) or '#'.
std::string StatsText(const Stats& stats, int width, bool utf8, std::string_view source);
std::string StatsJson(const Stats& stats);

// The daily game of `date` (YYYY-MM-DD) in a history, the first one played.
std::optional<Game> DailyOf(const GamesRead& read, std::string_view date);
// The same, reading the history at `path` in one pass.
std::optional<Game> DailyIn(const std::string& path, std::string_view date, Scan& scan);
// What `zorps --daily` says when the day's game was played already: the
// result to share, and when the next word comes.
std::string DailyPlayedText(const Game& game, bool utf8);
// The day's result to share, without the word or the guesses: the date, won
// or not, the guesses used of 20, the points, whether a hint was used (the
// count alone is one), and the count of every guess
// as a row of bars (`utf8`) or digits.
std::string ShareText(const Game& game, bool utf8);

// The word of `day` (days since 1970-01-01) from a bundled list: the list's
// words sorted, in one fixed shuffled order, the day's number counting
// through it, so no word comes back before every word has been the day's.
// "" for a list without a word.
std::string DaysWordOf(std::vector<std::string> bundled, std::int64_t day);
// The words of the bundled list at `path`; `err` is 0, or why not (as words::Reason,
// or kNoBundledWords for a list that reads but holds no word).
std::vector<std::string> BundledWords(const std::string& path, int& err, std::string& why);

// The lock a day's game holds while it runs, so that a second `--daily`
// plays nothing meanwhile: a whole-file lock (safefile::WholeLock) on the lock file
// beside the history (LockPath, beside the file the links lead to), which a
// rotation or a deleted history leaves in place. Only the player may open
// it: it is the player's own, mode 0600, in a folder only the player may
// write, so no other user can hold it. Taking it makes sure the history can
// be read and written: without that there is no day's game to record.
class DailyLock {
 public:
  // 0, kDailyBusy when another game holds it, kForeign when the lock file or
  // its folder is not the player's alone (Refusal() says which), or why the
  // history cannot be read and written (as ReasonText). `readOnly` only
  // looks (`--share`): nothing is created.
  int Take(const std::string& path, bool readOnly);
  // Why the lock file was refused, as a message's end; "" when it was not.
  const std::string& Refusal() const { return refusal_; }
  // Whether the error Take gave is the lock file's (it could not be looked
  // at, made or opened), not the history's.
  bool InLockFile() const { return inLockFile_; }

 private:
  safefile::WholeLock lock_;
  std::string refusal_;
  bool inLockFile_ = false;
};
// Codes of the one code space of file errors (safefile/errors.h).
using safefile::kDailyBusy;
using safefile::kForeign;
using safefile::kNoBundledWords;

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
// Whether the locale (from the environment) is UTF-8.
bool LocaleIsUtf8();

}  // namespace history
