// SPDX-License-Identifier: MIT
#include "console/tty/ttyio.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/tty/signals.h"

namespace terminal {

bool SetGameModes(termios& shell, std::string& error) {
  if (tcgetattr(STDIN_FILENO, &shell) != 0) {
    error = std::string("zorps: cannot set up the terminal: ") + std::strerror(errno);
    return false;
  }
  termios game = shell;
  game.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  game.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  game.c_cc[VMIN] = 1;
  game.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &game) != 0) {
    error = std::string("zorps: cannot set up the terminal: ") + std::strerror(errno);
    return false;
  }
  return true;
}

namespace {

// Waits until the terminal takes more output, or a signal wakes the wait, as
// the key wait does. False when the terminal has gone away, or a signal that
// ends the game has come since the send began (`ending` was caught then). A
// wake-up taken here is noted in `woken`.
bool WaitForRoom(int ending, bool& woken) {
  pollfd fds[2] = {{STDOUT_FILENO, POLLOUT, 0}, {WakeDescriptor(), POLLIN, 0}};
  const int n = poll(fds, 2, -1);
  if (n < 0 && errno != EINTR) return false;
  if (n > 0 && (fds[1].revents & POLLIN)) {
    DrainWakePipe();
    woken = true;
  }
  if (n > 0 && (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
  return CaughtSignal() == ending;
}

}  // namespace

bool SendToTerminal(std::string_view bytes) {
  const int ending = CaughtSignal();
  bool woken = false;
  bool sent = true;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (!(n < 0 && errno == EAGAIN && WaitForRoom(ending, woken))) {
      sent = false;
      break;
    }
  }
  // The wake-ups taken while waiting were meant for the key wait: it gets one
  // again, so it looks at the signals' flags before it blocks.
  if (woken) WakeAgain();
  return sent;
}

// Waits up to `ms` (-1: for ever) for keyboard bytes or a signal, and reads
// the bytes that came.
Arrived ReadKeyboardBytes(int ms, std::string& into) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}};
  const int n = poll(fds, 2, ms);
  if (n < 0 && errno != EINTR) return Arrived::kGone;
  if (n <= 0) return n < 0 ? Arrived::kSome : Arrived::kNothing;  // a signal: look at it before waiting on
  if (fds[1].revents & POLLIN) DrainWakePipe();
  if (fds[0].revents & POLLIN) {
    char buf[4096];  // a tty hands out at most its 4 KiB buffer: a paste comes in few reads
    const ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
    // The terminal has gone away: end as on a hangup.
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) return Arrived::kGone;
    if (got > 0) into.append(buf, static_cast<std::size_t>(got));
    return Arrived::kSome;
  }
  // Hung up without bytes: end as on a hangup rather than poll on a
  // descriptor that stays ready forever.
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return Arrived::kGone;
  return Arrived::kSome;
}

namespace {

// The xterm window-size request for `rows` x `cols`.
void SendSizeRequest(int rows, int cols) {
  SendToTerminal("\033[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t");
}

}  // namespace

SizeRequest AskForGameSize(const GameSize& game) {
  SizeRequest r;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || (ws.ws_row >= game.shortRows && ws.ws_col >= game.cols)) return r;
  r.oldRows = ws.ws_row;
  r.oldCols = ws.ws_col;
  r.askedRows = ws.ws_row > game.rows ? ws.ws_row : game.rows;
  r.askedCols = ws.ws_col > game.cols ? ws.ws_col : game.cols;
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
