// SPDX-License-Identifier: MIT
#include "plain/lines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "console/console.h"

namespace plain {

namespace {

constexpr unsigned char kDelete = 0x7f;
constexpr unsigned char kFirstPrintable = 0x20;

// The marks and controls of bidirectional text (U+061C, U+200E and U+200F,
// U+202A to U+202E, U+2066 to U+2069): a terminal that lays text out both
// ways would reorder the rest of the line around them, so what is read out
// would not be what was typed.
bool IsBidiControl(unsigned long code) {
  return code == 0x061c || code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e) ||
         (code >= 0x2066 && code <= 0x2069);
}

// The length of the UTF-8 character at the start of `text` when it is whole,
// well formed and neither a C1 control (U+0080 to U+009F) nor a bidirectional
// control; 0 otherwise.
std::size_t Utf8Length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned long code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fU;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fU;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07U;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xc0U) != 0x80U) return 0;
    code = (code << 6U) | (next & 0x3fU);
  }
  constexpr unsigned long kLeast[] = {0, 0, 0xa0, 0x800, 0x10000};  // below: C1 or an overlong form
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  return code >= kLeast[length] && code <= 0x10ffff && !surrogate && !IsBidiControl(code) ? length : 0;
}

}  // namespace

std::string Shown(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\\') {
      shown += "\\\\";
      ++i;
    } else if (byte >= kFirstPrintable && byte < kDelete) {
      shown += text[i++];
    } else if (const std::size_t length = byte > kDelete ? Utf8Length(text.substr(i)) : 0; length > 0) {
      shown += text.substr(i, length);
      i += length;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      shown += hex;
      ++i;
    }
  }
  return shown;
}

void Stops::Check() const {
  if (const int signal = caught ? caught() : 0; signal != 0) throw console::Interrupted{signal};
}

std::optional<std::string> StdLines::Read() {
  for (;;) {
    if (const auto end = pending_.find('\n'); end != std::string::npos || (ended_ && !pending_.empty())) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end == std::string::npos ? end : end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > kLongestLine) line.resize(kLongestLine);
      return line;
    }
    if (ended_ || outputError_ != 0) return std::nullopt;
    stops_.Check();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {stops_.wake, POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    if (poll(fds, count, -1) < 0 && errno != EINTR) return std::nullopt;
    stops_.Check();
    if (count == 2 && (fds[1].revents & POLLIN) != 0 && stops_.drain) stops_.drain();
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    char buffer[4096];
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ended_ = true;
      continue;
    }
    // A line past its longest is cut as it arrives, so endless input without
    // a line end cannot grow the buffer.
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] == '\n') {
        lineLength_ = 0;
      } else if (++lineLength_ > kLongestLine + 1) {
        continue;  // one byte past the longest is kept, to drop a '\r' before the end
      }
      pending_ += buffer[i];
    }
  }
}

void StdLines::Say(std::string_view line) {
  std::string whole(line);
  whole += '\n';
  // A line goes out whole, at once, so a reader on the other side of a pipe
  // never sees half of one. A failed write (the reader has gone, a full
  // disk) is the end of the output: nothing more is read or written, and
  // the game goes on to its end as at the end of the input.
  if (outputError_ != 0) return;
  errno = 0;
  if (std::fwrite(whole.data(), 1, whole.size(), stdout) != whole.size() || std::fflush(stdout) != 0) {
    if (errno == EINTR) stops_.Check();  // a signal that ends the game ends it here
    outputError_ = errno != 0 ? errno : EIO;
  }
}

}  // namespace plain
