// SPDX-License-Identifier: MIT
// zorps-words: imports, exports and checks the game's word list file, and
// asks the deduction helper about it. What every command shares.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "words/words.h"

namespace helper {
struct Lexicon;
}

namespace wordtool {

// Runs the tool with its arguments (without the program name). Returns the
// exit status: 0 ok, 1 problems found, 2 usage.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// The list the tool works on without --file: ZWORDS.ZOR in the current
// folder when there is one, else the one the launcher plays,
// $XDG_DATA_HOME/zorps/ZWORDS.ZOR (XDG_DATA_HOME ignored unless absolute;
// ~/.local/share by default).
inline constexpr const char* kHereList = "ZWORDS.ZOR";
struct DefaultList {
  std::string path;
  bool gameList;  // the launcher's list, not one in the current folder
};
DefaultList FindDefaultList();

// Text that is safe to print: bytes outside printable ASCII become \xNN.
std::string Printable(std::string_view bytes);

// Says what was done about a save of `path` that was cut off.
void SayRecovered(const std::string& path, words::Recovery done, std::ostream& err);
// Reads the list at `path` as the game would, first putting right a save in
// place that was cut off, where the list may be written here; where it may
// not, says how it can be, and reads it as that save left it to be read.
words::ListFile ReadPuttingRight(const std::string& path, std::ostream& err);

// Reads the list file as the game would (under its shared lock, only a
// regular file); false after saying why not on `err`.
bool Load(const std::string& path, words::FileImage& image, std::ostream& err);
// The same, its words as text, in list order.
bool LoadWords(const std::string& path, std::vector<std::string>& list, std::ostream& err);

// The list's words made ready for the helper; false after saying why not.
// The file's image goes as soon as the helper has its own copy.
bool LoadLexicon(const std::string& path, helper::Lexicon& lex, std::ostream& err);

// Checks that everything written to `out` reached its destination (a full
// disk, a closed pipe); false after saying so on `err`.
bool Flushed(std::ostream& out, std::ostream& err);

// Decimal text of `value` with `decimals` places.
std::string Fixed(double value, int decimals = 2);

}  // namespace wordtool
