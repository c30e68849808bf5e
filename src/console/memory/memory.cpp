// SPDX-License-Identifier: MIT
#include "console/memory/memory.h"

#include <string>
#include <utility>

#include "console/backend/params.h"

namespace terminal {
namespace {

// xterm-256color's description, as far as the driver, the writer and the key
// decoder read it.
const std::pair<const char*, const char*> kXtermStrings[] = {
    {"acsc", "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"},
    {"bel", "\007"},
    {"bold", "\033[1m"},
    {"civis", "\033[?25l"},
    {"clear", "\033[H\033[2J"},
    {"cnorm", "\033[?12l\033[?25h"},
    {"cr", "\r"},
    {"cub", "\033[%p1%dD"},
    {"cub1", "\b"},
    {"cuf", "\033[%p1%dC"},
    {"cuf1", "\033[C"},
    {"cup", "\033[%i%p1%d;%p2%dH"},
    {"dim", "\033[2m"},
    {"ed", "\033[J"},
    {"hpa", "\033[%i%p1%dG"},
    {"vpa", "\033[%i%p1%dd"},
    {"rev", "\033[7m"},
    {"smso", "\033[7m"},
    {"smul", "\033[4m"},
    {"sitm", "\033[3m"},
    {"sgr0", "\033(B\033[m"},
    {"setaf", "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m"},
    {"setab", "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m"},
    {"smacs", "\033(0"},
    {"rmacs", "\033(B"},
    {"smcup", "\033[?1049h\033[22;0;0t"},
    {"rmcup", "\033[?1049l\033[23;0;0t"},
    {"smkx", "\033[?1h\033="},
    {"rmkx", "\033[?1l\033>"},
    {"Ss", "\033[%p1%d q"},
    {"Se", "\033[2 q"},
    {"kcuu1", "\033OA"},
    {"kcud1", "\033OB"},
    {"kcub1", "\033OD"},
    {"kcuf1", "\033OC"},
    {"khome", "\033OH"},
    {"kend", "\033OF"},
    {"kpp", "\033[5~"},
    {"knp", "\033[6~"},
    {"kdch1", "\033[3~"},
    {"kich1", "\033[2~"},
    {"kent", "\033OM"},
    {"kf1", "\033OP"},
    {"kf2", "\033OQ"},
    {"kf3", "\033OR"},
    {"kf4", "\033OS"},
    {"kf5", "\033[15~"},
    {"kf6", "\033[17~"},
    {"kf7", "\033[18~"},
    {"kf8", "\033[19~"},
    {"kf9", "\033[20~"},
    {"kf10", "\033[21~"},
};
constexpr int kXtermColours = 256;

}  // namespace

MemoryBackend::MemoryBackend(int rows, int cols) : rows_(rows), cols_(cols) {
  for (const auto& [name, value] : kXtermStrings) strings_[name] = value;
  numbers_["colors"] = kXtermColours;
  flags_["am"] = true;
  flags_["xenl"] = true;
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
      ending_ = e.ending;
    }
    script_.pop_front();
    woken_ = true;
  }
}

Arrived MemoryBackend::WaitForBytes(int ms, std::string& into) {
  TakeEvents();
  if (woken_) {
    woken_ = false;
    return Arrived::kSome;
  }
  if (script_.empty()) return ms < 0 ? Arrived::kGone : Arrived::kNothing;
  // A poll finds only what has arrived; bytes after a pause come later.
  Entry& next = script_.front();
  if (next.kind == Entry::Kind::kPause) {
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
  return at != numbers_.end() ? at->second : -1;
}

bool MemoryBackend::Flag(const char* name) const {
  const auto at = flags_.find(name);
  return at != flags_.end() && at->second;
}

std::string MemoryBackend::Fill(const std::string& cap, int a) const { return FillParameters(cap, a); }
std::string MemoryBackend::Fill(const std::string& cap, int a, int b) const { return FillParameters(cap, a, b); }

}  // namespace terminal
