// SPDX-License-Identifier: MIT
// The line mode: the same game, its series and the day's game, as lines of
// plain text on standard input and output, for screen readers, braille
// displays and scripts. The play boxes keep the game's state on a screen no
// one sees; commands read and change them.
#pragma once

#include <optional>
#include <string>

#include "history/history.h"
#include "plain/lines.h"

namespace plain {

// What the line mode needs around it while it runs: a console whose waits
// for a key (the word list's "Press a key." after a notice) go on at once,
// and whose look for a signal sees the ones start-up caught.
// Start-up catches the signals and hands them in as `stops`.
class Session {
 public:
  explicit Session(const Stops& stops);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

// Start-up, then games until the player declines another; the word list is
// saved at the end. The load's messages are said as lines; a list that
// cannot be read throws words::ReadFailure, as the screen game's load does.
void RunSeries(Lines& lines);
// Start-up, then the day's game of `word` on the calendar day `day`; the
// caller holds the day's lock. The list is saved at the end.
void RunDaily(Lines& lines, const std::string& word, const std::string& day);

// The series and the day's game on a loaded list (RunSeries and RunDaily
// without the start-up).
void PlaySeries(Lines& lines);
void PlayDailyGame(Lines& lines, const std::string& word, const std::string& day);

// The day's game as the last PlayDailyGame recorded its end (given up when
// a signal or the end of the input stopped it); std::nullopt when it made
// no guess or its start could not be recorded.
const std::optional<history::Game>& DailyResult();
// Why the last day's game stopped before its first count ("" when it did not).
const std::string& DailyStopReason();

}  // namespace plain
