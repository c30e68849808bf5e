// SPDX-License-Identifier: MIT
// Why an operation on a shared file (the word list, the history) failed, in
// one code space: 0 for nothing, an errno value (always positive), or one of
// the named codes below (always negative, each its own number), so that no
// code of ours can be taken for an errno value or for another's. Reason()
// gives each its text. And the faults the tests put into the writes.
#pragma once

#include <string>

namespace safefile {

// A FIFO, device, socket or folder stands where the file should be.
inline constexpr int kNotRegularFile = -1;
// Merging another program's changes would pass the list's most words.
inline constexpr int kListFull = -2;
// Another program held the file's lock past the wait (stopped or hung).
inline constexpr int kLocked = -3;
// A link, or a file, another user planted in a sticky folder everyone may write.
inline constexpr int kForeign = -4;
// A rewrite in place was cut off and what it carried is gone.
inline constexpr int kCutOffSave = -5;
// A game whose line would not read back (a list word with other bytes than A-Z).
inline constexpr int kNotALine = -6;
// The day's game is being played by another program.
inline constexpr int kDailyBusy = -7;
// The bundled word list reads but holds no word.
inline constexpr int kNoBundledWords = -8;

// Which file a reason speaks of: a few texts name it ("the list").
enum class Subject { kWordList, kHistory };

// A short reason for an error, in lower case and ASCII, at most
// kMaxReasonLength characters, so that a one-line message holding it is
// never cut; with kPutBack or kLeftToNextOpen, what the file was left as
// follows it ("; the list is as it was").
inline constexpr int kMaxReasonLength = 38;
std::string Reason(int error, Subject about);

// What a rewrite in place that failed left, carried with the errno value
// (positive) that made it fail: the file put back as it was before the save,
// or a repair that failed too, left to whoever opens the file next (who finds
// the old list or the new one). Reason() adds it to the errno value's text.
inline constexpr int kPutBack = 1 << 20;
inline constexpr int kLeftToNextOpen = 1 << 21;
// The errno value (or named code) without what the file was left as.
int Cause(int error);

// The faults the tests put into the writes of a save: the write (of a sector
// or more) stores half its bytes, then the process is killed, or the call
// fails with EIO or ENOSPC; or the write stores half and says so, and the
// rest is written by the caller. A sync or a truncate is killed or fails
// the same way (a short write changes nothing there).
enum class WriteFault { kKill, kShortWrite, kIoError, kNoSpace };
// Makes the `at`-th write, copy, sync or truncate of the safe-file layer from
// now fail as `kind` says, and the `times` - 1 after it too (tests: a repair
// that fails again); 0 puts no fault in.
void InjectWriteFault(int at, WriteFault kind, int times = 1);
// Whether a fault put in is still to come (tests: a save made fewer calls).
bool WriteFaultLeft();

}  // namespace safefile
