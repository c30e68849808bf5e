// The game's entry point: opens the terminal, runs the program and makes sure
// the terminal is given back on every way out.
#include <cstdio>
#include <exception>

#include "console/console.h"
#include "console/terminal.h"
#include "main/play.h"

int main() {
  std::string error;
  if (!terminal::Open(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  try {
    shell::RunProgram();
  } catch (const console::Interrupted& stop) {
    terminal::Close();
    return 128 + stop.signal;
  } catch (const std::exception& e) {
    terminal::Close();
    std::fprintf(stderr, "zorps: %s\n", e.what());
    return 1;
  }
  terminal::Close();
  return 0;
}
