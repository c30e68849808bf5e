// SPDX-License-Identifier: MIT
#include "args.h"

#include <getopt.h>

#include <charconv>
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
};

const struct option kLong[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"file", required_argument, nullptr, kFile},
    {"history", required_argument, nullptr, kHistory},
    {"json", no_argument, nullptr, kJson},
    {"best", no_argument, nullptr, kBest},
    {"worst-case", no_argument, nullptr, kWorstCase},
    {"jobs", required_argument, nullptr, kJobs},
    {"sample", required_argument, nullptr, kSample},
    {"seed", required_argument, nullptr, kSeed},
    {"last", no_argument, nullptr, kLast},
    {"game", required_argument, nullptr, kGame},
    {"secret", required_argument, nullptr, kSecret},
    {nullptr, 0, nullptr, 0},
};

// The most threads --jobs asks for that are taken.
constexpr long long kMostJobs = 1024;

// A whole number from `least` up in `text` (digits only, no sign).
bool ReadNumber(const std::string& text, long long least, long long& value) {
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && text[0] != '-' && text[0] != '+' && ec == std::errc() && stop == end && value >= least;
}

}  // namespace

std::string OptionName(Option option) {
  for (const struct option* o = kLong; o->name; ++o) {
    const int code = o->val;
    const unsigned bit = code == kFile        ? kFileOption
                         : code == kHistory   ? kHistoryOption
                         : code == kJson      ? kJsonOption
                         : code == kBest      ? kBestOption
                         : code == kWorstCase ? kWorstCaseOption
                         : code == kJobs      ? kJobsOption
                         : code == kSample    ? kSampleOption
                         : code == kSeed      ? kSeedOption
                         : code == kLast      ? kLastOption
                         : code == kGame      ? kGameOption
                         : code == kSecret    ? kSecretOption
                                              : 0u;
    if (bit == option) return std::string("--") + o->name;
  }
  return "--?";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::ostream& err) {
  // getopt_long reorders the array it is given, so it gets copies.
  std::vector<std::string> copies;
  copies.reserve(args.size() + 1);
  copies.push_back("zorps-words");
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());
  optind = 0;  // 0, not 1: getopt starts afresh (the tests run the tool many times in one process)
  opterr = 0;  // its messages are ours, on `err`
  for (;;) {
    int at = -1;
    const int code = getopt_long(argc, argv.data(), ":h", kLong, &at);
    if (code == -1) break;
    const std::string value = optarg ? optarg : "";
    auto number = [&](const char* name, long long least, long long& into, Option bit) {
      if (!ReadNumber(value, least, into)) {
        err << "zorps-words: --" << name << ": expected a whole number from " << least
            << " up: " << Printable(value) << "\n";
        return false;
      }
      line.given |= bit;
      return true;
    };
    switch (code) {
      case kHelp: line.help = true; break;
      case kVersion: line.version = true; break;
      case kFile: line.file = value; line.given |= kFileOption; break;
      case kHistory: line.history = value; line.given |= kHistoryOption; break;
      case kJson: line.json = true; line.given |= kJsonOption; break;
      case kBest: line.best = true; line.given |= kBestOption; break;
      case kWorstCase: line.worstCase = true; line.given |= kWorstCaseOption; break;
      case kLast: line.last = true; line.given |= kLastOption; break;
      case kSecret: line.secret = value; line.given |= kSecretOption; break;
      case kJobs:
        if (!number("jobs", 1, line.jobs, kJobsOption)) return false;
        line.jobs = std::min(line.jobs, kMostJobs);
        break;
      case kSample: if (!number("sample", 1, line.sample, kSampleOption)) return false; break;
      case kSeed: if (!number("seed", 0, line.seed, kSeedOption)) return false; break;
      case kGame: if (!number("game", 1, line.game, kGameOption)) return false; break;
      case ':':
        err << "zorps-words: " << Printable(copies[static_cast<std::size_t>(optind - 1)])
            << " needs a value\n";
        return false;
      default: {
        // An unknown or ambiguous option: a short one is optopt (optind may
        // still stand on its cluster), a long one the argument just passed.
        const std::string shown =
            optopt != 0 ? std::string("-") + static_cast<char>(optopt) : copies[static_cast<std::size_t>(optind - 1)];
        err << "zorps-words: unknown option: " << Printable(shown) << "\n";
        return false;
      }
    }
  }
  for (int i = optind; i < argc; ++i) line.rest.emplace_back(argv[static_cast<std::size_t>(i)]);
  return true;
}

}  // namespace wordtool
