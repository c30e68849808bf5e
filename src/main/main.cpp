// The game's entry point: opens the terminal, runs the program and makes sure
// the terminal is given back on every way out.
#include <csignal>
#include <cstdio>
#include <exception>

#include "console/console.h"
#include "console/terminal.h"
#include "main/program.h"
#include "words/words.h"

int main() {
  std::signal(SIGXFSZ, SIG_IGN);  // past a file-size limit a save fails with EFBIG and says so
  std::string error;
  if (!terminal::Open(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  try {
    shell::RunProgram();
  } catch (const words::ReadFailure&) {
    // The message is on the game's screen; print it again on the normal
    // screen so it can still be read once the terminal is given back.
    terminal::Close();
    std::printf("Error trying to read ZWORDS.ZOR file\nProgram stopping.\n");
    return 0;
  } catch (const console::Interrupted& stop) {
    // Every addition and deletion was confirmed by the player: keep them.
    const std::string saveError = words::SaveWordListQuietly();
    terminal::Close();
    if (!saveError.empty()) std::fprintf(stderr, "zorps: %s\n", saveError.c_str());
    return 128 + stop.signal;
  } catch (const std::exception& e) {
    terminal::Close();
    std::fprintf(stderr, "zorps: %s\n", e.what());
    return 1;
  }
  terminal::Close();
  return 0;
}
