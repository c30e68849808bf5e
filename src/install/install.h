// SPDX-License-Identifier: MIT
// Where the installed game's own files are: the bundled word list, as the
// launcher names it or as the install laid it out beside the game's program.
// The list's upgrade at start and the day's word both find it here.
#pragma once

#include <string>

namespace install {

// The environment variable through which the launcher names the bundled
// list to the game, which then brings the player's list up to date at start.
inline constexpr const char* kBundledListVariable = "ZORPS_BUNDLED_LIST";

// Notes the game's own program as it was started (`argv0`, main's argv[0]),
// for where the system cannot say it (no /proc/self/exe); call it first,
// before anything changes the current folder.
void NoteProgram(const char* argv0);
// The program `argv0` names, as a shell's exec finds it (a name without a
// slash through PATH, a relative path from the current folder), with its
// links resolved; "" when it names none.
std::string ProgramFromArgv0(const char* argv0);

// The bundled list the launcher names; "" when it names none.
std::string NamedBundledList();

// The bundled word list of the installed game: the one the launcher names,
// else the ZWORDS.ZOR beside the game's own program (a build folder), else
// where the install put it relative to the program (`fromProgram`, from the
// build; else the layouts of the install tree and the package). "" when none
// is there.
std::string BundledListPath(const char* fromProgram = nullptr);

// The environment variable that names the opening book instead (empty: none).
inline constexpr const char* kBundledBookVariable = "ZORPS_BUNDLED_BOOK";

// The opening book of the bundled list (ZBOOK.ZOR): the one the variable
// names, else the one beside the program (a build folder), else the one the
// install put beside the bundled list, else one beside the list the launcher
// names. "" when none is there.
std::string BundledBookPath();

}  // namespace install
