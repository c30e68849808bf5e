// SPDX-License-Identifier: MIT
#include "console/ttyio.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "console/console.h"
#include "console/signals.h"

namespace terminal {

// Sends `bytes` to the terminal in one write (more only when the terminal
// takes less at once). A terminal gone away is found by the next read.
void SendToTerminal(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Waits up to `ms` (-1: for ever) for keyboard bytes or a signal, and reads
// the bytes that came. False when the time ran out with none.
bool ReadKeyboardBytes(int ms, KeyInput& input) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}};
  const int n = poll(fds, 2, ms);
  if (n < 0 && errno != EINTR) throw console::Interrupted{SIGHUP};
  if (n <= 0) return n < 0;  // a signal: look at it before waiting on
  if (fds[1].revents & POLLIN) DrainWakePipe();
  if (fds[0].revents & POLLIN) {
    char buf[4096];  // a tty hands out at most its 4 KiB buffer: a paste comes in few reads
    const ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
    // The terminal has gone away: end as on a hangup.
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) throw console::Interrupted{SIGHUP};
    if (got > 0) input.Add(std::string_view(buf, static_cast<std::size_t>(got)));
    return true;
  }
  // Hung up without bytes: end as on a hangup rather than poll on a
  // descriptor that stays ready forever.
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw console::Interrupted{SIGHUP};
  return true;
}

namespace {

// The xterm window-size request for `rows` x `cols`.
void SendSizeRequest(int rows, int cols) {
  SendToTerminal("\033[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t");
}

}  // namespace

SizeRequest AskForGameSize() {
  SizeRequest r;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || (ws.ws_row >= console::kShortRows && ws.ws_col >= console::kCols))
    return r;
  r.oldRows = ws.ws_row;
  r.oldCols = ws.ws_col;
  r.askedRows = ws.ws_row > console::kRows ? ws.ws_row : console::kRows;
  r.askedCols = ws.ws_col > console::kCols ? ws.ws_col : console::kCols;
  r.sent = true;
  SendSizeRequest(r.askedRows, r.askedCols);
  return r;
}

void UndoSizeRequest(SizeRequest& r) {
  if (!r.sent) return;
  // Only while the window still has the size the game asked for: one the
  // player has made larger or smaller since is the player's choice.
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row == r.askedRows && ws.ws_col == r.askedCols)
    SendSizeRequest(r.oldRows, r.oldCols);
  r.sent = false;
}

}  // namespace terminal
