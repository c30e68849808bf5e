// SPDX-License-Identifier: MIT
#include "args.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <ostream>

#include "wordtool.h"

namespace wordtool {
namespace {

// getopt_long's answers for the options without a short form.
enum Code : int {
  kHelp = 'h',
  kFile = 256,
  kHistory,
  kVersion,
  kJson,
  kBest,
  kWorstCase,
  kJobs,
  kSample,
  kSeed,
  kLast,
  kGame,
  kSecret,
  kDepth,
  kWidth,
  kNoBook,
};

// Each long option with the bit it sets in CommandLine::given (0: none).
struct LongOption {
  struct option getopt;
  unsigned bit;
};
const LongOption kOptions[] = {
    {{"help", no_argument, nullptr, kHelp}, 0},
    {{"version", no_argument, nullptr, kVersion}, 0},
    {{"file", required_argument, nullptr, kFile}, kFileOption},
    {{"history", required_argument, nullptr, kHistory}, kHistoryOption},
    {{"json", no_argument, nullptr, kJson}, kJsonOption},
    {{"best", no_argument, nullptr, kBest}, kBestOption},
    {{"worst-case", no_argument, nullptr, kWorstCase}, kWorstCaseOption},
    {{"jobs", required_argument, nullptr, kJobs}, kJobsOption},
    {{"sample", required_argument, nullptr, kSample}, kSampleOption},
    {{"seed", required_argument, nullptr, kSeed}, kSeedOption},
    {{"last", no_argument, nullptr, kLast}, kLastOption},
    {{"game", required_argument, nullptr, kGame}, kGameOption},
    {{"secret", required_argument, nullptr, kSecret}, kSecretOption},
    {{"depth", required_argument, nullptr, kDepth}, kDepthOption},
    {{"width", required_argument, nullptr, kWidth}, kWidthOption},
    {{"no-book", no_argument, nullptr, kNoBook}, kNoBookOption},
};

// The most threads --jobs asks for that are taken.
constexpr long long kMostJobs = 1024;
// The deepest and widest book search taken: far more than any can finish.
constexpr long long kMostDepth = 8;
constexpr long long kMostWidth = 1024;

// A whole number from `least` up in `text` (digits only, no sign).
bool ReadNumber(const std::string& text, long long least, long long& value) {
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && text[0] != '-' && text[0] != '+' && ec == std::errc() && stop == end && value >= least;
}

// Takes the option getopt_long answered `code` with its value; false after
// saying what is wrong with the value.
bool TakeOption(int code, const std::string& value, CommandLine& line, std::ostream& err) {
  for (const LongOption& o : kOptions)
    if (o.getopt.val == code) line.given |= o.bit;
  auto number = [&](long long least, long long& into) {
    if (ReadNumber(value, least, into)) return true;
    for (const LongOption& o : kOptions)
      if (o.getopt.val == code)
        err << "zorps-words: --" << o.getopt.name << ": expected a whole number from " << least
            << " up: " << Printable(value) << "\n";
    return false;
  };
  switch (code) {
    // The first of --help and --version is the one answered.
    case kHelp: line.help = !line.version; return true;
    case kVersion: line.version = !line.help; return true;
    case kFile: line.file = value; return true;
    case kHistory: line.history = value; return true;
    case kJson: line.json = true; return true;
    case kBest: line.best = true; return true;
    case kWorstCase: line.worstCase = true; return true;
    case kLast: line.last = true; return true;
    case kSecret: line.secret = value; return true;
    case kJobs:
      if (!number(1, line.jobs)) return false;
      line.jobs = std::min(line.jobs, kMostJobs);
      return true;
    case kSample: return number(1, line.sample);
    case kSeed: return number(0, line.seed);
    case kGame: return number(1, line.game);
    case kDepth:
      if (!number(1, line.depth)) return false;
      line.depth = std::min(line.depth, kMostDepth);
      return true;
    case kWidth: {
      // K[,K...]: one for each guess searched, the last for the rest.
      line.widths.clear();
      std::size_t from = 0;
      for (;;) {
        const std::size_t comma = value.find(',', from);
        long long width = 0;
        if (!ReadNumber(value.substr(from, comma - from), 1, width)) {
          err << "zorps-words: --width: expected whole numbers from 1 up, split by commas: " << Printable(value)
              << "\n";
          return false;
        }
        line.widths.push_back(std::min(width, kMostWidth));
        if (comma == std::string::npos || static_cast<long long>(line.widths.size()) == kMostDepth) return true;
        from = comma + 1;
      }
    }
    case kNoBook: line.noBook = true; return true;
    default: return false;
  }
}

}  // namespace

std::string OptionName(Option option) {
  for (const LongOption& o : kOptions)
    if (o.bit == option) return std::string("--") + o.getopt.name;
  return "--?";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::ostream& err) {
  // getopt_long reorders the array it is given, so it gets copies.
  std::vector<std::string> copies;
  copies.reserve(args.size() + 1);
  copies.push_back("zorps-words");
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(copies.size() + 1);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<struct option> table;
  table.reserve(std::size(kOptions) + 1);
  for (const LongOption& o : kOptions) table.push_back(o.getopt);
  table.push_back({nullptr, 0, nullptr, 0});
  const int argc = static_cast<int>(copies.size());
  optind = 0;  // 0, not 1: getopt starts afresh (the tests run the tool many times in one process)
  opterr = 0;  // its messages are ours, on `err`
  for (;;) {
    const int code = getopt_long(argc, argv.data(), ":h", table.data(), nullptr);
    if (code == -1) break;
    if (code == ':') {
      err << "zorps-words: " << Printable(copies[static_cast<std::size_t>(optind - 1)]) << " needs a value\n";
      return false;
    }
    if (code == '?') {
      // An unknown or ambiguous option: a short one is optopt (optind may
      // still stand on its cluster), a long one the argument just passed.
      const std::string shown =
          optopt != 0 ? std::string("-") + static_cast<char>(optopt) : copies[static_cast<std::size_t>(optind - 1)];
      err << "zorps-words: unknown option: " << Printable(shown) << "\n";
      return false;
    }
    if (!TakeOption(code, optarg ? optarg : "", line, err)) return false;
  }
  for (int i = optind; i < argc; ++i) line.rest.emplace_back(argv[static_cast<std::size_t>(i)]);
  return true;
}

}  // namespace wordtool
