// SPDX-License-Identifier: MIT
#include "console/memory/memory.h"

#include <string>
#include <utility>

#include "console/backend/params.h"
#include "console/backend/xterm.h"

namespace terminal {

// Plays a terminal from a queue: Type, Pause, Resize and End append entries, and WaitForBytes uses
// them up from the front. TakeEvents first applies the resizes and endings at the head, leaving
// state that Size, TakeResized and Ending report afterwards. Output gathers in sent_ until
// TakeSent, and capability lookups read three maps that start out as xterm's.
MemoryBackend::MemoryBackend(int rows, int cols) : rows_(rows), cols_(cols) {
  for (const auto& [name, value] : kXtermStrings) strings_[name] = value;
  numbers_["colors"] = kXtermColours;
  for (const char* flag : kXtermFlags) flags_[flag] = true;
}

void MemoryBackend::Type(std::string_view bytes) { script_.push_back({Entry::Kind::kBytes, std::string(bytes)}); }
void MemoryBackend::Pause() { script_.push_back({Entry::Kind::kPause, {}}); }
void MemoryBackend::Resize(int rows, int cols) { script_.push_back({Entry::Kind::kResize, {}, rows, cols}); }
void MemoryBackend::End(int ending) { script_.push_back({Entry::Kind::kEnding, {}, 0, 0, ending}); }

void MemoryBackend::Remove(const std::string& name) {
  strings_.erase(name);
  numbers_.erase(name);
  flags_.erase(name);
}

std::string MemoryBackend::TakeSent() { return std::exchange(sent_, {}); }

bool MemoryBackend::Start(const GameSize& /*game*/, void (*reached)(int step), std::string& error) {
  if (!refusal_.empty()) {
    error = refusal_;
    return false;
  }
  started_ = true;
  // A refused start has returned by now, so it reports no step.
  for (const int step : {kTypeRead, kSignalsCaught, kModesSet}) reached(step);
  return true;
}

bool MemoryBackend::Send(std::string_view bytes) {
  sent_.append(bytes);
  return true;
}

void MemoryBackend::TakeEvents() {
  while (!script_.empty() &&
         (script_.front().kind == Entry::Kind::kResize || script_.front().kind == Entry::Kind::kEnding)) {
    const Entry& e = script_.front();
    if (e.kind == Entry::Kind::kResize) {
      rows_ = e.rows;
      cols_ = e.cols;
      resized_ = true;
    } else if (ending_ == 0) {
      // The first non-zero ending stands; later ones leave the script without replacing it.
      ending_ = e.ending;
    }
    // e refers to this entry, so its fields must be read before the pop.
    script_.pop_front();
    woken_ = true;
  }
}

Arrived MemoryBackend::WaitForBytes(int ms, std::string& into) {
  TakeEvents();
  // An event or Wake ends the wait with `into` untouched, so kSome does not promise bytes.
  if (woken_) {
    woken_ = false;
    return Arrived::kSome;
  }
  if (script_.empty()) return ms < 0 ? Arrived::kGone : Arrived::kNothing;
  // A poll finds only what has arrived; bytes after a pause come later.
  Entry& next = script_.front();
  if (next.kind == Entry::Kind::kPause) {
    // After Pause and Type("a"), polls with ms 0 keep giving kNothing; a wait of 50 gives it once
    // and uses up the pause, and the next call gets the a.
    if (ms != 0) script_.pop_front();
    return Arrived::kNothing;
  }
  into += next.bytes;
  script_.pop_front();
  return Arrived::kSome;
}

bool MemoryBackend::Size(int& rows, int& cols) {
  rows = rows_;
  cols = cols_;
  return rows > 0 && cols > 0;
}

bool MemoryBackend::TakeResized() { return std::exchange(resized_, false); }

std::string MemoryBackend::String(const char* name) const {
  const auto at = strings_.find(name);
  return at != strings_.end() ? at->second : std::string();
}

int MemoryBackend::Number(const char* name) const {
  const auto at = numbers_.find(name);
  // With -1, ReadAbilities takes an absent ncv as barring nothing and absent colors as none.
  return at != numbers_.end() ? at->second : -1;
}

bool MemoryBackend::Flag(const char* name) const {
  const auto at = flags_.find(name);
  return at != flags_.end() && at->second;
}

std::string MemoryBackend::Fill(const std::string& cap, int a) const { return FillParameters(cap, a); }
std::string MemoryBackend::Fill(const std::string& cap, int a, int b) const { return FillParameters(cap, a, b); }

}  // namespace terminal
