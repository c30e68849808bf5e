// SPDX-License-Identifier: MIT
// The screen output of loading and saving the word list: the progress row,
// the dots of the sort and the messages of a load or a save that fails.
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/console.h"
#include "console/keywait.h"
#include "safefile/safefile.h"
#include "words/listfile.h"
#include "words/store_internal.h"
#include "words/words.h"

namespace words {

namespace {

// A load still reading this long after it began (a slow or network disk)
// sends its progress row to the terminal, so the player sees what the game
// is doing instead of a frozen screen; a quicker one sends nothing of it.
constexpr std::int64_t kSlowLoadMs = 50;

LoadClock TheClock = nullptr;

std::int64_t Now() {
  if (TheClock != nullptr) return TheClock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The load under way: when it began, and whether its row has been sent.
struct Progress {
  std::int64_t since = 0;
  bool shown = false;
};
Progress TheLoad;

// Sends the screen as the model has it: the lock waits' notice too, so a
// load's row that went out before a wait is not sent again for its read.
void ShowScreen() {
  TheLoad.shown = true;
  console::Flush();
}

// Between the pieces of the load's read: a read that takes long shows the row, once.
void ShowRowIfSlow() {
  if (!TheLoad.shown && Now() - TheLoad.since >= kSlowLoadMs) ShowScreen();
}

// A wait for another program's lock (of the list, or later of the history)
// may take seconds: the screen is sent first, so the player sees what the
// game is doing instead of a frozen screen.
void FlushBeforeLockWaits() { safefile::SetLockWaitNotice(ShowScreen); }

}  // namespace

void SetLoadClock(LoadClock clock) { TheClock = clock; }

void LoadWordList() { LoadWordList(BundledUpdate{}); }

void LoadWordList(const BundledUpdate& update) {
  FlushBeforeLockWaits();
  TheLoad = {.since = Now(), .shown = false};
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::PutLine();
  console::PutText("  One moment please...");
  // The row goes out only when the load waits (ShowScreen): a quick one
  // sends nothing before the menu, which replaces the row.
  const ListFile file = internal::LoadInto(true, ShowRowIfSlow);
  // The row ends with the list's count, as the list read (and put right) has it.
  if (file.error == 0 && file.image.count >= 0) {
    console::PutText("reading");
    console::PutNumber(file.image.count);
    console::PutLine("words from ZWORDS.ZOR");
  }
  if (file.error == 0 && file.image.ok && (update.added > 0 || update.lost > 0)) {
    console::PutLine();
    console::PutLine(BundledNotice(update, ZORPS_VERSION));
    console::PutText("Press a key.");
    console::WaitForKey();
  }
  if (const Recovery done = LoadRecovery(); done != Recovery::kNone) {
    console::PutLine();
    console::PutLine(done == Recovery::kOldBack ? "The last save of ZWORDS.ZOR was cut off: the list before it is back."
                                                : "The last save of ZWORDS.ZOR was cut off: it is finished now.");
    console::PutText("Press a key.");
    console::WaitForKey();
  }
  if (file.error != 0 || !file.image.ok) {
    internal::Clear();
    // A signal that ends the game (Ctrl+C during a wait for another
    // program's lock) cut the load short: the list itself may be fine.
    if (file.error == EINTR) console::StopIfInterrupted();
    console::ClearScreen();
    for (std::string_view line : kReadFailureLines) console::PutLine(line);
    throw ReadFailure{file.error != 0 ? Reason(file.error) : file.image.error};
  }
}

void SaveWordList() {
  if (!ListChanged()) return;
  FlushBeforeLockWaits();
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::ClearScreen();
  console::PutText("Sorting and saving new word list ");
  const std::span<const Word> sorted = internal::SortAndDropDeleted([] { console::PutText("."); });
  // The writes end in an fsync, which a slow disk can make long: the save's
  // text and dots are shown first.
  console::Flush();
  const int err = internal::SaveSorted(sorted);
  if (err == 0) return;
  // A signal that ends the game cut the wait for the lock short: the game's
  // last save follows, with this text on the screen and no key to wait for.
  if (err == EINTR) console::StopIfInterrupted();
  console::PutLine();
  console::PutLine();
  // Always the same name on the screen, as the load's messages: the reason
  // is short enough that the line is never cut (without what a failed
  // rewrite in place left, which the quiet message adds).
  console::PutText("Could not save ZWORDS.ZOR: " + Reason(safefile::Cause(err)) + ". Press a key.");
  console::WaitForKey();
}

}  // namespace words
