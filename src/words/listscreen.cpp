// SPDX-License-Identifier: MIT
// The screen output of loading and saving the word list: the progress row,
// the dots of the sort and the messages of a load or a save that fails.
#include <sys/stat.h>

#include <cerrno>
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

// A list file larger than this (about 10,000 words) counts as large: its load
// shows its progress row before it reads.
constexpr off_t kLargeListBytes = off_t{32} * 1024;

// A wait for another program's lock (of the list, or later of the history)
// may take seconds: the screen is sent first, so the player sees what the
// game is doing instead of a frozen screen.
void FlushBeforeLockWaits() { safefile::SetLockWaitNotice(console::Flush); }

}  // namespace

void LoadWordList() { LoadWordList(BundledUpdate{}); }

void LoadWordList(const BundledUpdate& update) {
  FlushBeforeLockWaits();
  console::SetColour(colour::Text, colour::Background, colour::Background);
  console::PutLine();
  console::PutText("  One moment please...");
  // A large list may take a while to read (a slow or network disk): its
  // progress row is shown first. A small one is read at once, and the row
  // goes out with the menu, sending nothing more.
  if (struct stat st{}; stat(FileName().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kLargeListBytes)
    console::Flush();
  const ListFile file = internal::LoadInto(true);
  // The row shows the count once it is known, before the words are read.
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
