// SPDX-License-Identifier: MIT
// zorps-words' command line, read with getopt_long: options anywhere, in
// either form (--jobs 4, --jobs=4), abbreviated while unambiguous, the last
// of a repeated option counting, and everything after "--" an operand.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace wordtool {

// The options a command may take, one bit each.
enum Option : unsigned {
  kFileOption = 1u << 0,
  kHistoryOption = 1u << 1,
  kJsonOption = 1u << 2,
  kBestOption = 1u << 3,
  kWorstCaseOption = 1u << 4,
  kJobsOption = 1u << 5,
  kSampleOption = 1u << 6,
  kSeedOption = 1u << 7,
  kLastOption = 1u << 8,
  kGameOption = 1u << 9,
  kSecretOption = 1u << 10,
  kDepthOption = 1u << 11,
  kWidthOption = 1u << 12,
  kNoBookOption = 1u << 13,
};

struct CommandLine {
  std::optional<std::string> file;     // --file: the word list
  std::optional<std::string> history;  // --history: the history of games
  bool help = false, version = false;
  bool json = false, best = false, worstCase = false, last = false;
  long long jobs = 0;                 // --jobs N, 0 when not given (one thread per core)
  long long sample = 0;               // --sample N, 0 when not given (every word)
  long long seed = 1;                 // --seed S
  long long game = 1;                 // --game N: the Nth game counting back
  std::optional<std::string> secret;  // --secret WORD
  long long depth = 0;                // --depth N: the book's search
  std::vector<long long> widths;      // --width K[,K...]: the same
  bool noBook = false;                // --no-book: the live rule alone, without the bundled book
  unsigned given = 0;                 // the Options given
  std::vector<std::string> rest;      // the command and its operands, in order
};

// Reads `args` (without the program name) into `line`; false after saying
// what is wrong on `err`.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::ostream& err);

// The long name of an option, "--jobs".
std::string OptionName(Option option);

}  // namespace wordtool
