// SPDX-License-Identifier: MIT
#include "wordtool.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
#include <set>

#include "candidates.h"
#include "console/keywait.h"
#include "history/history.h"
#include "review.h"
#include "words/safefile.h"
#include "words/words.h"

namespace wordtool {
namespace {

constexpr const char* kUsage =
    "Usage: zorps-words [--file PATH] COMMAND\n"
    "       zorps-words --help | --version\n"
    "Works on PATH; without --file, on ZWORDS.ZOR in the current folder when there\n"
    "is one, else on the list the game plays with zorps:\n"
    "$XDG_DATA_HOME/zorps/ZWORDS.ZOR (~/.local/share/zorps/ZWORDS.ZOR when\n"
    "XDG_DATA_HOME is not set or not an absolute path).\n"
    "\n"
    "Commands:\n"
    "  import FILE...   add the words of text files (one a line, either case; - reads\n"
    "                   standard input); words already listed are skipped, lines that\n"
    "                   are not five letters A-Z are refused; saves the list sorted\n"
    "  export           print the words, one a line, in list order\n"
    "  check            read the file as the game does and report every problem\n"
    "  candidates [--best | --worst-case] [--jobs N] [GUESS=COUNT...]\n"
    "                   print the words that share COUNT letters with each GUESS\n"
    "                   (none of the GUESSes itself); --best adds the word of the\n"
    "                   list to guess next for the fewest guesses on average,\n"
    "                   --worst-case the one that leaves the fewest words at\n"
    "                   worst; N threads, one per core by default (exit 1 when\n"
    "                   no word agrees)\n"
    "  simulate [--sample N] [--seed S] [--worst-case] [--jobs N]\n"
    "                   play every word of the list (or N of them, picked with\n"
    "                   seed S) as the secret, always taking the best guess, and\n"
    "                   print how many guesses the games needed\n"
    "  stats [--json]   the statistics of the games in ZHISTORY.TSV beside the list\n"
    "                   (with --file, PATH names the history itself)\n"
    "  review [--history HISTORY] [--last | --game N | --secret WORD GUESS=COUNT...]\n"
    "                   walk through a finished game (the last one, the Nth counting\n"
    "                   back, or the clues given) against the list, beside the\n"
    "                   helper's best guesses\n"
    "\n"
    "Exit status: 0 ok, 1 problems found, 2 usage.\n";

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n\f\v");
  return s.substr(first, last - first + 1);
}

// The longest line import takes: a word with room for blanks around it.
constexpr std::size_t kMaxLine = 1024;

// Lines of an input, read a buffer at a time, never holding more than
// kMaxLine bytes of one line. `fill` reads up to `size` bytes: the count, 0 at
// the end, -1 on an error (its number in `error`).
class LineReader {
 public:
  using Fill = std::function<long(char*, std::size_t, int&)>;
  explicit LineReader(Fill fill) : fill_(std::move(fill)) {}
  enum Result { kLine, kEnd, kTooLong, kError };
  Result Next(std::string& line) {
    line.clear();
    for (;;) {
      if (pos_ == have_) {
        const long n = fill_(buffer_, sizeof buffer_, error_);
        if (n < 0) return kError;
        if (n == 0) return line.empty() ? kEnd : kLine;
        pos_ = 0;
        have_ = static_cast<std::size_t>(n);
      }
      const char* start = buffer_ + pos_;
      const auto* nl = static_cast<const char*>(std::memchr(start, '\n', have_ - pos_));
      const std::size_t take = nl ? static_cast<std::size_t>(nl - start) : have_ - pos_;
      if (line.size() + take > kMaxLine) return kTooLong;
      line.append(start, take);
      pos_ += take;
      if (nl) {
        ++pos_;
        return kLine;
      }
    }
  }
  int error() const { return error_; }

 private:
  Fill fill_;
  char buffer_[65536];
  std::size_t pos_ = 0, have_ = 0;
  int error_ = 0;
};

// What an import did, over all its inputs.
struct ImportCounts {
  int added = 0, skipped = 0, refused = 0;
  bool full = false;  // the list is full: said once
};

// Standard input (the stream the tool was given) as a LineReader reads it.
LineReader::Fill StreamFill(std::istream& in) {
  return [&in](char* data, std::size_t size, int& error) -> long {
    in.read(data, static_cast<std::streamsize>(size));
    if (in.bad()) {
      error = EIO;
      return -1;
    }
    return static_cast<long>(in.gcount());
  };
}

// An open file as a LineReader reads it.
LineReader::Fill FileFill(const words::Fd& fd) {
  return [&fd](char* data, std::size_t size, int& error) -> long {
    const ssize_t n = read(fd.get(), data, size);
    if (n < 0) error = errno;  // EINTR too: the tool catches no signal, so it cannot come from one we handle
    return static_cast<long>(n);
  };
}

// Line `number` of the input shown as `name`: a word to add, skipped when the
// list has it, refused when it is not five letters A-Z or the list is full.
void ImportLine(const std::string& line, const std::string& name, int number, ImportCounts& counts, std::ostream& err) {
  std::string word = Trim(line);
  if (word.empty()) return;
  for (char& c : word) c = console::UpperCase(c);
  if (!words::IsWordText(word)) {
    err << name << ":" << number << ": refused, not five letters A-Z: " << Printable(Trim(line)) << "\n";
    ++counts.refused;
    return;
  }
  const words::Word w = words::MakeWord(word);
  // Words imported so far are in the store's tail, which IsKnownWord reads.
  if (words::IsKnownWord(word)) {
    ++counts.skipped;
    return;
  }
  if (!words::ImportWord(w)) {
    if (!counts.full)
      err << name << ":" << number << ": refused, the list is full at " << words::kMaxWords << " words\n";
    counts.full = true;
    ++counts.refused;
    return;
  }
  ++counts.added;
}

// Imports every line `reader` gives of the input shown as `name`, up to a
// read error or a line too long, which end that input.
void ImportLines(LineReader& reader, const std::string& name, ImportCounts& counts, std::ostream& err) {
  std::string line;
  for (int number = 1;; ++number) {
    const LineReader::Result r = reader.Next(line);
    if (r == LineReader::kEnd) break;
    if (r == LineReader::kError) {
      err << "zorps-words: cannot read " << name << ": " << words::Reason(reader.error()) << "\n";
      ++counts.refused;
      break;
    }
    if (r == LineReader::kTooLong) {
      err << name << ":" << number << ": refused, the line is longer than " << kMaxLine
          << " bytes; the rest of the file is skipped\n";
      ++counts.refused;
      break;
    }
    ImportLine(line, name, number, counts, err);
  }
}

// Imports one input: the file `file`, or standard input for "-". A file that
// cannot be opened (or is a folder) counts as one refusal.
void ImportInput(const std::string& file, std::istream& in, ImportCounts& counts, std::ostream& err) {
  if (file == "-") {
    LineReader reader(StreamFill(in));
    ImportLines(reader, "(standard input)", counts, err);
    return;
  }
  const std::string name = Printable(file);
  int openError = 0;
  const words::Fd fd = words::OpenToRead(file, openError);
  if (openError != 0) {
    err << "zorps-words: cannot read " << name << ": " << words::Reason(openError) << "\n";
    ++counts.refused;
    return;
  }
  LineReader reader(FileFill(fd));
  ImportLines(reader, name, counts, err);
}

// Says what was done about a save of `path` that was cut off.
void SayRecovered(const std::string& path, words::Recovery done, std::ostream& err) {
  err << "zorps-words: the last save of " << Printable(path) << " was cut off: "
      << (done == words::Recovery::kOldBack ? "the list before it is back\n" : "it is finished now\n");
}

// Reads the list at `path` as the game would, first putting right a save in
// place that was cut off, where the list may be written here; where it may
// not, says how it can be, and reads it as that save left it to be read.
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

int Import(const std::string& path, const std::vector<std::string>& files, std::istream& in, std::ostream& out,
           std::ostream& err) {
  words::SetFileName(path);
  if (const std::string error = words::LoadWordListQuietly(); !error.empty()) {
    err << "zorps-words: " << Printable(error) << "\n";
    return 1;
  }
  if (words::LoadRecovery() != words::Recovery::kNone) SayRecovered(path, words::LoadRecovery(), err);
  ImportCounts counts;
  for (const std::string& file : files) ImportInput(file, in, counts, err);
  if (counts.added > 0) {
    const std::string error = words::SaveWordListQuietly();
    if (!error.empty()) {
      err << "zorps-words: " << Printable(error) << "\n";
      return 1;
    }
  }
  out << "added " << counts.added << ", skipped " << counts.skipped << " already listed, refused " << counts.refused
      << "\n";
  if (!Flushed(out, err)) return 1;
  return counts.refused > 0 ? 1 : 0;
}

int Export(const std::string& path, std::ostream& out, std::ostream& err) {
  const words::ListFile file = ReadPuttingRight(path, err);
  if (file.error != 0 || !file.image.ok) {
    err << "zorps-words: cannot read " << Printable(path) << ": "
        << (file.error != 0 ? words::Reason(file.error) : file.image.error) << "\n";
    return 1;
  }
  const words::FileImage& image = file.image;
  for (const words::Word& w : image.words) out << Printable(words::ToString(w)) << "\n";
  return Flushed(out, err) ? 0 : 1;
}

int Check(const std::string& path, std::ostream& out, std::ostream& err) {
  const words::ListFile file = ReadPuttingRight(path, err);
  const std::string shownPath = Printable(path);
  if (file.error != 0) {
    err << "zorps-words: cannot read " << shownPath << ": " << words::Reason(file.error) << "\n";
    return 1;
  }
  const words::FileImage& image = file.image;
  int problems = 0;
  auto problem = [&](const std::string& text) {
    out << shownPath << ": problem: " << text << "\n";
    ++problems;
  };
  if (file.cutOff && image.ok) problem("a save in place was cut off and is not put right yet (the game reads it so)");
  if (image.count < 0) problem("the word count " + std::to_string(image.count) + " is negative");
  if (image.count >= 0 && !image.ok) {
    if (image.size > words::MaxListBytes(image.count))
      problem("the count " + std::to_string(image.count) + ": " + image.error);
    else
      problem("the count " + std::to_string(image.count) + " is larger than the groups hold (" +
              std::to_string(image.words.size()) + " words read before the file ends)");
  }
  for (std::size_t g = 0; g < image.groupSizes.size(); ++g) {
    const int n = image.groupSizes[g];
    if (n == 0 || n > 31)
      problem("group " + std::to_string(g + 1) + " holds " + std::to_string(n) + " words (1 to 31 expected)");
  }
  for (std::size_t i = 0; i < image.words.size(); ++i) {
    const words::Word& w = image.words[i];
    const std::string shown = "word " + std::to_string(i + 1) + " (" + Printable(words::ToString(w)) + ")";
    bool letters = true;
    for (unsigned char c : w) letters = letters && console::IsUpperLetter(c);
    if (!letters) problem(shown + " has characters outside A-Z");
    if (i > 0 && words::WordLess(w, image.words[i - 1])) problem(shown + " is out of order");
    if (i > 0 && words::WordEqual(w, image.words[i - 1])) problem(shown + " is a duplicate");
  }
  if (image.ok && image.size > image.used)
    out << shownPath << ": info: " << image.size - image.used
        << " bytes after the last group (left from an older, longer list; the game ignores them)\n";
  out << shownPath << ": " << image.words.size() << " words in " << image.groupSizes.size() << " groups, " << problems
      << (problems == 1 ? " problem\n" : " problems\n");
  if (!Flushed(out, err)) return 1;
  return problems > 0 ? 1 : 0;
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

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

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

namespace {

// The command line: the options, and the command with its operands.
struct CommandLine {
  std::optional<std::string> given;  // --file
  std::vector<std::string> rest;
  bool help = false;
};

enum class Parsed { kOk, kVersion, kWrongUsage };

// Reads the options into `line`: kVersion at the first --version, kWrongUsage
// after saying what is wrong.
Parsed ParseOptions(const std::vector<std::string>& args, CommandLine& line, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      line.help = true;
    } else if (args[i] == "--version") {
      return Parsed::kVersion;
    } else if (args[i] == "--file") {
      if (i + 1 >= args.size()) {
        err << "zorps-words: --file needs a path\n" << kUsage;
        return Parsed::kWrongUsage;
      }
      line.given = args[++i];
    } else if (args[i].rfind("--file=", 0) == 0) {
      line.given = args[i].substr(7);
    } else {
      line.rest.push_back(args[i]);
    }
  }
  return Parsed::kOk;
}

int Stats(const std::string& historyPath, bool json, std::ostream& out, std::ostream& err) {
  const history::Report report = history::StatsReport(historyPath, Printable(historyPath), json);
  out << report.out;
  if (!report.err.empty()) err << "zorps-words: " << report.err << "\n";
  return Flushed(out, err) ? report.status : 1;
}

int Review(const std::string& path, const std::vector<std::string>& operands, std::ostream& out, std::ostream& err) {
  std::string historyPath = history::PathBeside(path);
  std::vector<std::string> reviewed;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (operands[i] == "--history" && i + 1 < operands.size())
      historyPath = operands[++i];
    else
      reviewed.push_back(operands[i]);
  }
  return review::Run(path, historyPath, reviewed, out, err);
}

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

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  CommandLine line;
  switch (ParseOptions(args, line, err)) {
    case Parsed::kVersion: out << "zorps-words " << ZORPS_VERSION << "\n"; return Flushed(out, err) ? 0 : 1;
    case Parsed::kWrongUsage: return 2;
    case Parsed::kOk: break;
  }
  const std::optional<std::string>& given = line.given;
  const DefaultList found = given ? DefaultList{*given, false} : FindDefaultList();
  const std::string& path = found.path;
  if (line.help) {
    out << kUsage << "\nThe list here: " << Printable(path)
        << (given            ? " (--file)"
            : found.gameList ? " (the game's list)"
                             : " (in the current folder)")
        << "\n";
    return Flushed(out, err) ? 0 : 1;
  }
  if (line.rest.empty()) {
    err << "zorps-words: no command given\n" << kUsage;
    return 2;
  }
  const std::string command = line.rest[0];
  const std::vector<std::string> operands(line.rest.begin() + 1, line.rest.end());
  // Before the first game there is no list to read; and made by an import,
  // the game's list would hold the imported words alone, and the launcher
  // would no longer start it with a copy of the bundled list.
  const auto noListYet = [&] {
    if (!found.gameList || Exists(path)) return false;
    err << "zorps-words: the game's list " << Printable(path)
        << " does not exist yet: play once with zorps to make it, or name a file with --file\n";
    return true;
  };
  if (command == "import" && !operands.empty()) {
    if (noListYet()) return 1;
    if (found.gameList && !GameFolderIsOwn(path, err)) return 1;
    return Import(path, operands, in, out, err);
  }
  if (command == "export" && operands.empty()) return noListYet() ? 1 : Export(path, out, err);
  if (command == "check" && operands.empty()) return noListYet() ? 1 : Check(path, out, err);
  if (command == "candidates") return candidates::Run(path, operands, out, err);
  if (command == "simulate") return candidates::RunSimulate(path, operands, out, err);
  if (command == "stats" && (operands.empty() || (operands.size() == 1 && operands[0] == "--json")))
    return Stats(given ? path : history::PathBeside(path), !operands.empty(), out, err);
  if (command == "review") return Review(path, operands, out, err);
  err << "zorps-words: unknown command or wrong operands: " << Printable(command) << "\n" << kUsage;
  return 2;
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
