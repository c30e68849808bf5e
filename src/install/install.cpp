// SPDX-License-Identifier: MIT
#include "install/install.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace install {

namespace {

namespace fs = std::filesystem;

constexpr const char* kListName = "ZWORDS.ZOR";
constexpr const char* kBookName = "ZBOOK.ZOR";

// Where an install puts the opening book, relative to the tool's program
// (bin/) or the game's (libexec/zorps/): beside the bundled list.
constexpr std::array<const char*, 4> kInstalledBooks = {"../share/games/zorps/ZBOOK.ZOR", "../share/zorps/ZBOOK.ZOR",
                                                        "../../share/games/zorps/ZBOOK.ZOR",
                                                        "../../share/zorps/ZBOOK.ZOR"};

// Where an install puts the bundled list, relative to the game's program
// (libexec/zorps/zorps): the package's share/games/zorps/ and a plain
// prefix's share/zorps/ (packaging/install.cmake).
constexpr std::array<const char*, 2> kInstalledLists = {"../../share/games/zorps/ZWORDS.ZOR",
                                                        "../../share/zorps/ZWORDS.ZOR"};

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// What NoteProgram was given, found as a program only when it is first
// needed: most starts never ask, and the system names the program itself
// where it can. The game never changes its folder, so a relative argv[0]
// names the same program then as at the start.
struct NotedProgram {
  std::string argv0;
  bool given = false;
  bool found = false;
  std::string program;
};
NotedProgram Noted;

std::string NotedProgramPath() {
  if (!Noted.found) {
    Noted.program = Noted.given ? ProgramFromArgv0(Noted.argv0.c_str()) : std::string();
    Noted.found = true;
  }
  return Noted.program;
}

// The game's own program: where the system says (/proc/self/exe on Linux),
// else as NoteProgram's argv[0] names it; "" when neither knows.
fs::path ProgramPath() {
#if ZORPS_HAVE_PROC_SELF_EXE
  std::error_code ec;
  if (fs::path program = fs::read_symlink("/proc/self/exe", ec); !ec) return program;
#endif
  return NotedProgramPath();
}

// The bundled list beside the game's program, or where the install put it; "" when none.
std::string BesideTheProgram(const char* fromProgram) {
  const fs::path program = ProgramPath();
  const fs::path folder = program.parent_path();
  if (!program.empty() && IsFile(folder / kListName)) return (folder / kListName).string();
  if (fromProgram != nullptr && *fromProgram != '\0') {
    const bool absolute = fs::path(fromProgram).is_absolute();
    const fs::path given = absolute ? fs::path(fromProgram) : folder / fromProgram;
    if ((absolute || !program.empty()) && IsFile(given)) return given.lexically_normal().string();
  }
  if (program.empty()) return {};
  for (const char* relative : kInstalledLists)
    if (IsFile(folder / relative)) return (folder / relative).lexically_normal().string();
  return {};
}

// The file `name` names from the current folder, with its links resolved; "" when none.
std::string Resolved(const fs::path& name) {
  std::error_code ec;
  const fs::path real = fs::canonical(name, ec);
  return !ec && IsFile(real) ? real.string() : std::string();
}

}  // namespace

std::string ProgramFromArgv0(const char* argv0) {
  if (argv0 == nullptr || *argv0 == '\0') return {};
  const std::string name(argv0);
  if (name.find('/') != std::string::npos) return Resolved(name);
  // A bare name came through PATH (an empty entry is the current folder).
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view entry = rest.substr(0, colon);
    const fs::path candidate = (entry.empty() ? fs::path(".") : fs::path(entry)) / name;
    if (access(candidate.c_str(), X_OK) == 0)
      if (std::string found = Resolved(candidate); !found.empty()) return found;
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

void NoteProgram(const char* argv0) {
  Noted = NotedProgram{};
  Noted.given = argv0 != nullptr;
  if (Noted.given) Noted.argv0 = argv0;
}

std::string NamedBundledList() {
  const char* named = std::getenv(kBundledListVariable);
  return named != nullptr ? std::string(named) : std::string();
}

std::string BundledListPath(const char* fromProgram) {
  if (std::string named = NamedBundledList(); !named.empty()) return named;
  return BesideTheProgram(fromProgram);
}

std::string BundledBookPath() {
  if (const char* named = std::getenv(kBundledBookVariable); named != nullptr) return named;
  const fs::path program = ProgramPath();
  if (!program.empty()) {
    const fs::path folder = program.parent_path();
    if (IsFile(folder / kBookName)) return (folder / kBookName).string();
    for (const char* relative : kInstalledBooks)
      if (IsFile(folder / relative)) return (folder / relative).lexically_normal().string();
  }
  if (const std::string list = NamedBundledList(); !list.empty()) {
    const fs::path beside = fs::path(list).parent_path() / kBookName;
    if (IsFile(beside)) return beside.string();
  }
  return {};
}

}  // namespace install
