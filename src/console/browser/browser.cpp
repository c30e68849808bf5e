// SPDX-License-Identifier: MIT
#include "console/browser/browser.h"

#include <emscripten.h>

#include <cstring>
#include <string>

#include "console/backend/params.h"
#include "console/backend/xterm.h"

namespace terminal {
namespace {

// The page's glue (web/glue.js) keeps the terminal, the keys typed and the
// files written; these are its entry points. Keys are handed over a buffer
// at a time.
constexpr int kKeyBuffer = 256;

// NOLINTBEGIN: JavaScript bodies, written as the glue's own code.
EM_JS(void, zorps_term_start, (), { Module.zorps.start(); });
EM_JS(void, zorps_term_write, (const char* bytes, int length),
      { Module.zorps.write(HEAPU8.slice(bytes, bytes + length)); });
EM_JS(void, zorps_term_tell, (const char* kind, const char* text),
      { Module.zorps.tell(UTF8ToString(kind), UTF8ToString(text)); });
EM_JS(void, zorps_term_wake, (), { Module.zorps.wake(); });
// Writes the files changed since the last look to storage, then waits up to
// `ms` (-1: for ever) for keys; the number of bytes put in `into`.
EM_ASYNC_JS(int, zorps_term_wait, (int ms, char* into, int room),
            { return await Module.zorps.waitForKeys(ms, into, room); });
EM_ASYNC_JS(void, zorps_term_end, (), { await Module.zorps.end(); });
// NOLINTEND

}  // namespace

bool BrowserBackend::Start(const GameSize& game, void (*reached)(int step), std::string& /*error*/) {
  size_ = game;
  zorps_term_start();
  for (const int step : {kTypeRead, kSignalsCaught, kModesSet}) reached(step);
  return true;
}

void BrowserBackend::End() { zorps_term_end(); }

bool BrowserBackend::Send(std::string_view bytes) {
  if (!bytes.empty()) zorps_term_write(bytes.data(), static_cast<int>(bytes.size()));
  return true;
}

Arrived BrowserBackend::WaitForBytes(int ms, std::string& into) {
  char keys[kKeyBuffer];
  const int got = zorps_term_wait(ms, keys, kKeyBuffer);
  if (got > 0) into.append(keys, static_cast<std::size_t>(got));
  return got > 0 ? Arrived::kSome : Arrived::kNothing;
}

void TellPage(const char* kind, const std::string& text) { zorps_term_tell(kind, text.c_str()); }

void BrowserBackend::Wake() { zorps_term_wake(); }

bool BrowserBackend::Size(int& rows, int& cols) {
  rows = size_.rows;
  cols = size_.cols;
  return true;
}

std::string BrowserBackend::String(const char* name) const {
  for (const auto& [cap, value] : kXtermStrings)
    if (std::strcmp(cap, name) == 0) return value;
  return {};
}

int BrowserBackend::Number(const char* name) const { return std::strcmp(name, "colors") == 0 ? kXtermColours : -1; }

bool BrowserBackend::Flag(const char* name) const {
  for (const char* flag : kXtermFlags)
    if (std::strcmp(flag, name) == 0) return true;
  return false;
}

std::string BrowserBackend::Fill(const std::string& cap, int a) const { return FillParameters(cap, a); }
std::string BrowserBackend::Fill(const std::string& cap, int a, int b) const { return FillParameters(cap, a, b); }

}  // namespace terminal
