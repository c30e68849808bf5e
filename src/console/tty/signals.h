// SPDX-License-Identifier: MIT
// The signals the game catches while it holds the terminal. A handler only
// sets a flag and wakes the wait for input through a pipe; the driver looks
// at the flags before every wait.
#pragma once

#include <string>

namespace terminal {

// Makes the wake pipe and installs the handlers; false, with `error` set,
// when the pipe cannot be made. Call it before the terminal's modes change.
bool CatchSignals(std::string& error);
// Puts the handlers back as they were (the crash handlers too) and closes the
// wake pipe.
void ReleaseSignals();

// On a crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) until disarmed:
// writes `restore` (the strings that undo the game's screen modes) to the
// terminal `fd` and puts back the modes `fd` has now, then lets the signal
// take its course. Arm it before the game changes the modes; ReleaseSignals
// disarms it.
void ArmCrashRestore(int fd, const std::string& restore);
void DisarmCrashRestore();
// On Ctrl+Z (SIGTSTP), once the crash restore is armed and unless the game
// started with it ignored: gives the terminal back as a crash does, stops,
// and on the way back puts the game's modes back, writes `retake` (the
// strings that set the screen's modes again) and counts as resumed.
// DisarmCrashRestore disarms it too.
void ArmSuspend(const std::string& retake);

// The first ending signal caught (SIGINT, SIGTERM, SIGHUP, SIGQUIT), 0 for none.
int CaughtSignal();
// Whether the window changed size (SIGWINCH), or the game came back from
// Ctrl+Z (SIGCONT), since the last look; looking clears it.
bool TakeResized();
bool TakeResumed();

// Readable once a signal has come: a wait for keys waits on it too.
int WakeDescriptor();
// Empties the wake pipe, after a wait it woke.
void DrainWakePipe();
// Makes the wake pipe readable again, after a wait that emptied it without
// looking at the flags (the wait of a write): the next key wait looks.
void WakeAgain();

}  // namespace terminal
