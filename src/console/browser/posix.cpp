// SPDX-License-Identifier: MIT
// The few Linux calls the game's file layer makes that Emscripten's libc
// declares but does not provide. Each answers as a Linux kernel without the
// feature does, and the callers already take that answer: the copy falls back
// to reads and writes, a file system without room reservation or access
// lists goes on without them, and the pause between two tries for a lock is
// a sleep (awaited, so the page stays live).
#include <emscripten.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

extern "C" {

ssize_t copy_file_range(int /*in*/, off_t* /*inOff*/, int /*out*/, off_t* /*outOff*/, size_t /*length*/,
                        unsigned /*flags*/) {
  errno = ENOSYS;
  return -1;
}

int fallocate(int /*fd*/, int /*mode*/, off_t /*offset*/, off_t /*length*/) {
  errno = EOPNOTSUPP;
  return -1;
}

ssize_t fgetxattr(int /*fd*/, const char* /*name*/, void* /*value*/, size_t /*size*/) {
  errno = ENOTSUP;
  return -1;
}

int fsetxattr(int /*fd*/, const char* /*name*/, const void* /*value*/, size_t /*size*/, int /*flags*/) {
  errno = ENOTSUP;
  return -1;
}

int fremovexattr(int /*fd*/, const char* /*name*/) {
  errno = ENOTSUP;
  return -1;
}

// Only the game's pause (no descriptors) is asked for: a sleep of `timeout`.
int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t* /*mask*/) {
  constexpr long kNanosPerMs = 1000000L;
  constexpr long kMsPerSecond = 1000L;
  if (count != 0 || fds != nullptr) {
    errno = ENOSYS;
    return -1;
  }
  if (timeout != nullptr)
    emscripten_sleep(static_cast<unsigned>(timeout->tv_sec * kMsPerSecond + timeout->tv_nsec / kNanosPerMs));
  return 0;
}

}  // extern "C"
