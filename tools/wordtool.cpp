#include "wordtool.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>

#include "candidates.h"
#include "words/words.h"

namespace wordtool {
namespace {

constexpr const char* kUsage =
    "Usage: zorps-words [--file PATH] COMMAND\n"
    "Works on ZWORDS.ZOR in the current folder, or on PATH.\n"
    "\n"
    "Commands:\n"
    "  import FILE...   add the words of text files (one a line, either case; - reads\n"
    "                   standard input); words already listed are skipped, lines that\n"
    "                   are not five letters A-Z are refused; saves the list sorted\n"
    "  export           print the words, one a line, in list order\n"
    "  check            read the file as the game does and report every problem\n"
    "  candidates [--best] GUESS=COUNT...\n"
    "                   print the words that share COUNT letters with each GUESS;\n"
    "                   --best adds the guess among them that leaves the fewest\n"
    "                   in the worst case (exit 1 when no word agrees)\n"
    "\n"
    "Exit status: 0 ok, 1 problems found, 2 usage.\n";

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n\f\v");
  return s.substr(first, last - first + 1);
}

bool IsLetter(unsigned char c) { return c >= 'A' && c <= 'Z'; }

// Reads the list file as the game would. A missing file is an empty list when
// `missingIsEmpty`, otherwise an error.
bool Load(const std::string& path, bool missingIsEmpty, words::FileImage& image, std::ostream& err) {
  const auto bytes = words::ReadWholeFile(path);
  if (!bytes) {
    if (errno == ENOENT && missingIsEmpty) {
      image = words::ReadImage({});
      return true;
    }
    err << "zorps-words: cannot read " << path << ": " << std::strerror(errno) << "\n";
    return false;
  }
  image = words::ReadImage(*bytes);
  if (!image.ok) {
    err << "zorps-words: cannot read " << path << ": " << image.error << "\n";
    return false;
  }
  return true;
}

int Import(const std::string& path, const std::vector<std::string>& files, std::istream& in, std::ostream& out,
           std::ostream& err) {
  words::FileImage image;
  if (!Load(path, true, image, err)) return 1;
  words::SetFileName(path);
  words::SetList(image.words);
  std::set<words::Word> seen;
  int added = 0, skipped = 0, refused = 0;
  bool full = false;
  for (const std::string& file : files) {
    std::ifstream stream;
    std::istream* source = &in;
    if (file != "-") {
      stream.open(file);
      if (!stream) {
        err << "zorps-words: cannot open " << file << ": " << std::strerror(errno) << "\n";
        ++refused;
        continue;
      }
      source = &stream;
    }
    const std::string name = file == "-" ? "(standard input)" : file;
    std::string line;
    for (int number = 1; std::getline(*source, line); ++number) {
      std::string word = Trim(line);
      if (word.empty()) continue;
      bool ok = word.size() == 5;
      for (char& c : word) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        ok = ok && IsLetter(static_cast<unsigned char>(c));
      }
      if (!ok) {
        err << name << ":" << number << ": refused, not five letters A-Z: " << Printable(Trim(line)) << "\n";
        ++refused;
        continue;
      }
      const words::Word w = words::MakeWord(word);
      if (seen.count(w) || words::IsKnownWord(word)) {
        ++skipped;
        continue;
      }
      if (!words::ImportWord(w)) {
        if (!full) err << name << ":" << number << ": refused, the list is full at " << words::kMaxWords << " words\n";
        full = true;
        ++refused;
        continue;
      }
      seen.insert(w);
      ++added;
    }
  }
  if (added > 0) {
    const std::string error = words::SaveWordListQuietly();
    if (!error.empty()) {
      err << "zorps-words: " << error << "\n";
      return 1;
    }
  }
  out << "added " << added << ", skipped " << skipped << " already listed, refused " << refused << "\n";
  return refused > 0 ? 1 : 0;
}

int Export(const std::string& path, std::ostream& out, std::ostream& err) {
  words::FileImage image;
  if (!Load(path, false, image, err)) return 1;
  for (const words::Word& w : image.words) out << Printable(words::ToString(w)) << "\n";
  return 0;
}

int Check(const std::string& path, std::ostream& out, std::ostream& err) {
  const auto bytes = words::ReadWholeFile(path);
  if (!bytes) {
    err << "zorps-words: cannot read " << path << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  const words::FileImage image = words::ReadImage(*bytes);
  int problems = 0;
  auto problem = [&](const std::string& text) {
    out << path << ": problem: " << text << "\n";
    ++problems;
  };
  if (image.count < 0) problem("the word count " + std::to_string(image.count) + " is negative");
  if (image.count >= 0 && !image.ok)
    problem("the count " + std::to_string(image.count) + " is larger than the groups hold (" +
            std::to_string(image.words.size()) + " words read before the file ends)");
  for (std::size_t g = 0; g < image.groupSizes.size(); ++g) {
    const int n = image.groupSizes[g];
    if (n == 0 || n > 31)
      problem("group " + std::to_string(g + 1) + " holds " + std::to_string(n) + " words (1 to 31 expected)");
  }
  for (std::size_t i = 0; i < image.words.size(); ++i) {
    const words::Word& w = image.words[i];
    const std::string shown = "word " + std::to_string(i + 1) + " (" + Printable(words::ToString(w)) + ")";
    bool letters = true;
    for (unsigned char c : w) letters = letters && IsLetter(c);
    if (!letters) problem(shown + " has characters outside A-Z");
    if (i > 0 && w < image.words[i - 1]) problem(shown + " is out of order");
    if (i > 0 && w == image.words[i - 1]) problem(shown + " is a duplicate");
  }
  if (image.ok && image.size > image.used)
    out << path << ": info: " << image.size - image.used
        << " bytes after the last group (left from an older, longer list; the game ignores them)\n";
  out << path << ": " << image.words.size() << " words in " << image.groupSizes.size() << " groups, " << problems
      << (problems == 1 ? " problem\n" : " problems\n");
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

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  std::string path = "ZWORDS.ZOR";
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      out << kUsage;
      return 0;
    }
    if (args[i] == "--file") {
      if (i + 1 >= args.size()) {
        err << "zorps-words: --file needs a path\n" << kUsage;
        return 2;
      }
      path = args[++i];
    } else if (args[i].rfind("--file=", 0) == 0) {
      path = args[i].substr(7);
    } else {
      rest.push_back(args[i]);
    }
  }
  if (rest.empty()) {
    err << "zorps-words: no command given\n" << kUsage;
    return 2;
  }
  const std::string command = rest[0];
  const std::vector<std::string> operands(rest.begin() + 1, rest.end());
  if (command == "import" && !operands.empty()) return Import(path, operands, in, out, err);
  if (command == "export" && operands.empty()) return Export(path, out, err);
  if (command == "check" && operands.empty()) return Check(path, out, err);
  if (command == "candidates") return candidates::Run(path, operands, out, err);
  err << "zorps-words: unknown command or wrong operands: " << Printable(command) << "\n" << kUsage;
  return 2;
}

}  // namespace wordtool
