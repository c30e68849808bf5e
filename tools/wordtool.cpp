// SPDX-License-Identifier: MIT
// The tool's start: its usage, the list it works on, and the command chosen.
#include "wordtool.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

#include "args.h"
#include "commands.h"
#include "history/history.h"
#include "words/words.h"

namespace wordtool {
namespace {

constexpr const char* kUsage =
    "Usage: zorps-words [--file LIST] [--history HISTORY] COMMAND [OPTION...] [OPERAND...]\n"
    "       zorps-words --help | --version\n"
    "Works on the word list LIST; without --file, on ZWORDS.ZOR in the current\n"
    "folder when there is one, else on the list the game plays with zorps:\n"
    "$XDG_DATA_HOME/zorps/ZWORDS.ZOR (~/.local/share/zorps/ZWORDS.ZOR when\n"
    "XDG_DATA_HOME is not set or not an absolute path). The games played are\n"
    "in HISTORY, by default ZHISTORY.TSV beside the list. Options go anywhere,\n"
    "as --name VALUE or --name=VALUE; the last of a repeated one counts; after\n"
    "-- everything is an operand.\n"
    "\n"
    "Commands:\n"
    "  import FILE...   add the words of text files (one a line, either case; - reads\n"
    "                   standard input); words already listed are skipped, lines that\n"
    "                   are not five letters A-Z are refused; saves the list sorted\n"
    "  export           print the words, one a line, in list order\n"
    "  check            read the file as the game does and report every problem\n"
    "  candidates [--best | --worst-case] [--jobs N] [--no-book] [GUESS=COUNT...]\n"
    "                   print the words that share COUNT letters with each GUESS\n"
    "                   (none of the GUESSes itself); --best adds the word of the\n"
    "                   list to guess next for the fewest guesses on average,\n"
    "                   --worst-case the one that leaves the fewest words at\n"
    "                   worst; N threads, one per core by default (exit 1 when\n"
    "                   no word agrees)\n"
    "  simulate [--sample N] [--seed S] [--worst-case] [--jobs N] [--no-book]\n"
    "                   play every word of the list (or N of them, picked with\n"
    "                   seed S) as the secret, always taking the best guess, and\n"
    "                   print how many guesses the games needed; both take the\n"
    "                   bundled opening book's guesses where it was made for the\n"
    "                   list, unless --no-book\n"
    "  book [--depth N] [--width K] [--jobs N] FILE\n"
    "                   search the first N guesses of every game (3), trying the\n"
    "                   K best guesses of the rule at each (8), and write what\n"
    "                   it chose to FILE as an opening book (takes minutes)\n"
    "  stats [--json]   the statistics of the games in HISTORY\n"
    "  review [--last | --game N | --secret WORD GUESS=COUNT...]\n"
    "                   walk through a game (the last one of HISTORY, the Nth\n"
    "                   counting back, or the clues given) against the list,\n"
    "                   beside the helper's best guesses\n"
    "\n"
    "Exit status: 0 ok, 1 problems found, 2 usage.\n";

// After the one line that says what is wrong with the command line.
constexpr const char* kTryHelp = "Try 'zorps-words --help' for more information.\n";

constexpr const char* kVersion = "zorps-words " ZORPS_VERSION
                                 "\n"
                                 "Copyright (C) " ZORPS_COPYRIGHT_YEARS
                                 " The Game of Zorps developers\n"
                                 "License MIT: <https://spdx.org/licenses/MIT.html>.\n"
                                 "This is free software: you are free to change and redistribute it.\n"
                                 "There is NO WARRANTY, to the extent permitted by law.\n";

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string Printable(std::string_view bytes) {
  static const char* hex = "0123456789ABCDEF";
  std::string s;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 32 && c < 127 && c != '\\') {
      s += static_cast<char>(c);
    } else {
      s += "\\x";
      s += hex[c >> 4];
      s += hex[c & 15];
    }
  }
  return s;
}

bool Flushed(std::ostream& out, std::ostream& err) {
  // A stream keeps no error number of its own; the failed write's errno is
  // the only word on why, so it is read at once (and left out if unset).
  errno = 0;
  out.flush();
  if (out) return true;
  const int saved = errno;
  err << "zorps-words: cannot write the output" << (saved ? ": " + words::Reason(saved) : std::string()) << "\n";
  return false;
}

void SayRecovered(const std::string& path, words::Recovery done, std::ostream& err) {
  err << "zorps-words: the last save of " << Printable(path) << " was cut off: "
      << (done == words::Recovery::kOldBack ? "the list before it is back\n" : "it is finished now\n");
}

words::ListFile ReadPuttingRight(const std::string& path, std::ostream& err) {
  words::ListFile file = words::ReadListFile(path);
  if (file.error != 0 || !file.cutOff) return file;
  words::Recovery done = words::Recovery::kNone;
  if (const int put = words::PutListRight(path, done); put != 0) {
    if (put == words::kCutOffSave) return file;  // nothing left to put it right with: the read failure says so
    err << "zorps-words: the last save of " << Printable(path) << " was cut off and cannot be put right here ("
        << words::Reason(put) << "): start the game once, or run this as the list's owner\n";
    return file;
  }
  if (done != words::Recovery::kNone) SayRecovered(path, done, err);
  return words::ReadListFile(path);
}

bool Load(const std::string& path, words::FileImage& image, std::ostream& err) {
  words::ListFile file = words::ReadListFile(path);
  if (file.error != 0) {
    err << "zorps-words: cannot read " << Printable(path) << ": " << words::Reason(file.error) << "\n";
    return false;
  }
  image = std::move(file.image);
  if (!image.ok) {
    err << "zorps-words: cannot read " << Printable(path) << ": " << image.error << "\n";
    return false;
  }
  return true;
}

bool LoadWords(const std::string& path, std::vector<std::string>& list, std::ostream& err) {
  words::FileImage image;
  if (!Load(path, image, err)) return false;
  list.reserve(image.words.size());
  for (const words::Word& w : image.words) list.push_back(words::ToString(w));
  return true;
}

DefaultList FindDefaultList() {
  // Anything of that name counts, a link whose target is missing too: the
  // commands then say what is wrong with it rather than use another list.
  if (Exists(kHereList)) return {kHereList, false};
  // The launcher's folder, by the XDG base directory rules, which ignore a
  // relative XDG_DATA_HOME.
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
    base = std::string(home) + "/.local/share";
  } else {
    return {kHereList, false};  // no home to look in
  }
  return {base + "/zorps/ZWORDS.ZOR", true};
}

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

namespace {

// Whether the folder of the game's list `path` is the player's alone, as the
// launcher requires before it plays there: of the player's, and no one else
// may write in it (so no one else can have put a link there for a save to
// write through). Says why not on `err`.
bool GameFolderIsOwn(const std::string& path, std::ostream& err) {
  const std::string folder = path.substr(0, path.rfind('/'));
  struct stat st {};
  std::string why;
  if (stat(folder.c_str(), &st) != 0)
    why = "cannot be looked at";
  else if (st.st_uid != geteuid())
    why = "belongs to another user (uid " + std::to_string(st.st_uid) + ")";
  else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    why = "can be written by others than you";
  if (why.empty()) return true;
  err << "zorps-words: the data folder " << Printable(folder) << " " << why
      << "; the game keeps its word list only in a folder that is yours alone\n";
  return false;
}

// What each command takes: its options and how many operands.
struct CommandShape {
  const char* name;
  unsigned options;
  int leastOperands, mostOperands;  // -1: no limit
};
constexpr CommandShape kCommands[] = {
    {"import", 0, 1, -1},
    {"export", 0, 0, 0},
    {"check", 0, 0, 0},
    {"candidates", kBestOption | kWorstCaseOption | kJobsOption | kNoBookOption, 0, -1},
    {"simulate", kSampleOption | kSeedOption | kWorstCaseOption | kJobsOption | kNoBookOption, 0, 0},
    {"book", kDepthOption | kWidthOption | kJobsOption, 1, 1},
    {"stats", kJsonOption, 0, 0},
    {"review", kLastOption | kGameOption | kSecretOption, 0, -1},
};
// Options every command takes.
constexpr unsigned kEveryCommand = kFileOption | kHistoryOption;

// False, after saying why, when the command does not take what was given.
bool Fits(const CommandShape& shape, const CommandLine& line, std::size_t operands, std::ostream& err) {
  const unsigned foreign = line.given & ~(shape.options | kEveryCommand);
  for (unsigned bit = 1; bit != 0 && foreign != 0; bit <<= 1) {
    if ((foreign & bit) == 0) continue;
    err << "zorps-words: " << shape.name << " takes no " << OptionName(static_cast<Option>(bit)) << "\n" << kTryHelp;
    return false;
  }
  const bool tooFew = static_cast<int>(operands) < shape.leastOperands;
  const bool tooMany = shape.mostOperands >= 0 && static_cast<int>(operands) > shape.mostOperands;
  if (tooFew || tooMany) {
    err << "zorps-words: " << shape.name << (tooFew ? " needs more operands\n" : " takes no such operand\n")
        << kTryHelp;
    return false;
  }
  return true;
}

// The command named `name`, or nullptr.
const CommandShape* ShapeOf(const std::string& name) {
  for (const CommandShape& s : kCommands)
    if (name == s.name) return &s;
  return nullptr;
}

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  CommandLine line;
  if (!ParseCommandLine(args, line, err)) {
    err << kTryHelp;
    return 2;
  }
  if (line.version) {
    out << kVersion;
    return Flushed(out, err) ? 0 : 1;
  }
  const DefaultList found = line.file ? DefaultList{*line.file, false} : FindDefaultList();
  const std::string& path = found.path;
  const std::string historyPath = line.history ? *line.history : history::PathBeside(path);
  if (line.help) {
    out << kUsage << "\nThe list here: " << Printable(path)
        << (line.file        ? " (--file)"
            : found.gameList ? " (the game's list)"
                             : " (in the current folder)")
        << "\n";
    return Flushed(out, err) ? 0 : 1;
  }
  if (line.rest.empty()) {
    err << "zorps-words: no command given\n" << kTryHelp;
    return 2;
  }
  const std::string& command = line.rest[0];
  const std::vector<std::string> operands(line.rest.begin() + 1, line.rest.end());
  const CommandShape* shape = ShapeOf(command);
  if (!shape) {
    err << "zorps-words: unknown command: " << Printable(command) << "\n" << kTryHelp;
    return 2;
  }
  if (!Fits(*shape, line, operands.size(), err)) return 2;
  // Before the first game there is no list to read; and made by an import,
  // the game's list would hold the imported words alone, and the launcher
  // would no longer start it with a copy of the bundled list.
  const auto noListYet = [&] {
    if (!found.gameList || Exists(path)) return false;
    err << "zorps-words: the game's list " << Printable(path)
        << " does not exist yet: play once with zorps to make it, or name a file with --file\n";
    return true;
  };
  if (command == "import") {
    if (noListYet()) return 1;
    if (found.gameList && !GameFolderIsOwn(path, err)) return 1;
    return Import(path, operands, in, out, err);
  }
  if (command == "export") return noListYet() ? 1 : Export(path, out, err);
  if (command == "check") return noListYet() ? 1 : Check(path, out, err);
  // Their operands are checked there: a usage error (2) gets the same last line.
  const auto usage = [&err](int status) {
    if (status == 2) err << kTryHelp;
    return status;
  };
  if (command == "candidates") return usage(Candidates(path, line, operands, out, err));
  if (command == "simulate") return Simulate(path, line, out, err);
  if (command == "book") return Book(path, line, operands[0], out, err);
  if (command == "stats") return Stats(historyPath, line.json, out, err);
  return usage(Review(path, historyPath, line, operands, out, err));
}

}  // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  try {
    return RunCommand(args, in, out, err);
  } catch (const std::bad_alloc&) {
    err << "zorps-words: out of memory\n";
    return 1;
  }
}

}  // namespace wordtool
