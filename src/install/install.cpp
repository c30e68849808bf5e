// SPDX-License-Identifier: MIT
#include "install/install.h"

#include <array>
#include <cstdlib>
#include <filesystem>

namespace install {

namespace {

namespace fs = std::filesystem;

constexpr const char* kListName = "ZWORDS.ZOR";

// Where an install puts the bundled list, relative to the game's program
// (libexec/zorps/zorps): the package's share/games/zorps/ and a plain
// prefix's share/zorps/ (packaging/install.cmake).
constexpr std::array<const char*, 2> kInstalledLists = {"../../share/games/zorps/ZWORDS.ZOR",
                                                        "../../share/zorps/ZWORDS.ZOR"};

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The bundled list beside the game's program, or where the install put it; "" when none.
std::string BesideTheProgram(const char* fromProgram) {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path folder = program.parent_path();
  if (IsFile(folder / kListName)) return (folder / kListName).string();
  if (fromProgram != nullptr && *fromProgram != '\0') {
    const fs::path given = fs::path(fromProgram).is_absolute() ? fs::path(fromProgram) : folder / fromProgram;
    if (IsFile(given)) return given.lexically_normal().string();
  }
  for (const char* relative : kInstalledLists)
    if (IsFile(folder / relative)) return (folder / relative).lexically_normal().string();
  return {};
}

}  // namespace

std::string NamedBundledList() {
  const char* named = std::getenv(kBundledListVariable);
  return named != nullptr ? std::string(named) : std::string();
}

std::string BundledListPath(const char* fromProgram) {
  if (std::string named = NamedBundledList(); !named.empty()) return named;
  return BesideTheProgram(fromProgram);
}

}  // namespace install
