// The game's entry point: runs the program inside one terminal session, whose
// end gives the terminal back on every way out, then says what is left to say
// on the normal screen.
#include <cstdio>
#include <exception>
#include <string>

#include "console/console.h"
#include "console/terminal.h"
#include "main/program.h"
#include "words/words.h"

namespace {

// Runs the program in a terminal session and returns the exit status. What
// must still be read once the terminal is given back goes into `out` (for
// standard output) and `err` (for standard error).
int RunInSession(std::string& out, std::string& err) {
  terminal::Session session;
  if (!session.Opened()) {
    err = session.Error();
    return 1;
  }
  try {
    shell::RunProgram();
  } catch (const words::ReadFailure& failure) {
    // The message is on the game's screen; it is printed again on the normal
    // screen so it can still be read once the terminal is given back, with
    // what was wrong after it. The game did not run: a failure, status 1.
    for (std::string_view line : words::kReadFailureLines) {
      out += line;
      out += '\n';
    }
    err = "zorps: could not read ZWORDS.ZOR: " + failure.reason;
    return 1;
  } catch (const console::Interrupted& stop) {
    // Every addition and deletion was confirmed by the player: keep them.
    const std::string saveError = words::SaveWordListQuietly();
    if (!saveError.empty()) err = "zorps: " + saveError;
    return 128 + stop.signal;
  } catch (const std::exception& e) {
    err = std::string("zorps: ") + e.what();
    return 1;
  }
  return 0;
}

}  // namespace

int main() {
  std::string out;
  std::string err;
  int status = 1;
  try {
    status = RunInSession(out, err);
  } catch (const std::exception& e) {
    // Thrown inside one of RunInSession's handlers (memory running out during
    // the save after a signal): caught here, so the session is still unwound
    // and gives the terminal back instead of std::terminate leaving it raw.
    err = std::string("zorps: ") + e.what();
  }
  std::fputs(out.c_str(), stdout);
  if (!err.empty()) std::fprintf(stderr, "%s\n", err.c_str());
  return status;
}
