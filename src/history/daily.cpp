// SPDX-License-Identifier: MIT
// The day's game: its word, from the bundled list of the installed game
// (found by install::BundledListPath) in one fixed shuffled order, and the
// day's game of a history found in one pass.
#include <algorithm>
#include <cerrno>

#include "history/history.h"
#include "words/words.h"

namespace history {

namespace {

// The fixed order of the day's words: the seed of the shuffle and the
// splitmix64 steps that draw from it. Changing any of them changes every
// day's word of every player; the tests pin one day's word.
constexpr std::uint64_t kShuffleSeed = 0x5A4F525053444159ULL;  // "ZORPSDAY"

std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

std::vector<std::string> BundledWords(const std::string& path, int& err, std::string& why) {
  err = 0;
  why.clear();
  const words::ListFile file = words::ReadListFile(path);
  if (file.error != 0) {
    err = file.error;
    why = words::Reason(err);
    return {};
  }
  if (!file.image.ok) {
    err = EINVAL;
    why = file.image.error;
    return {};
  }
  std::vector<std::string> list;
  list.reserve(file.image.words.size());
  for (const words::Word& w : file.image.words) {
    std::string text = words::ToString(w);
    if (words::IsWordText(text)) list.push_back(std::move(text));
  }
  if (list.empty()) {
    err = kNoBundledWords;
    why = "it holds no word";
  }
  return list;
}

std::string DaysWordOf(std::vector<std::string> bundled, std::int64_t day) {
  if (bundled.empty()) return {};
  // The same order whatever order the file holds them in, each word once.
  std::sort(bundled.begin(), bundled.end());
  bundled.erase(std::unique(bundled.begin(), bundled.end()), bundled.end());
  // Fisher-Yates from a fixed seed: one permutation of the list, which the
  // days count through.
  std::uint64_t state = kShuffleSeed;
  for (std::size_t i = bundled.size() - 1; i > 0; --i) {
    const std::size_t j = static_cast<std::size_t>(SplitMix(state) % (i + 1));
    std::swap(bundled[i], bundled[j]);
  }
  const auto n = static_cast<std::int64_t>(bundled.size());
  const std::int64_t at = ((day % n) + n) % n;  // days before 1970 count back through it
  return bundled[static_cast<std::size_t>(at)];
}

std::optional<Game> DailyIn(const std::string& path, std::string_view date, Scan& scan) {
  std::optional<Game> found;
  scan = ScanHistory(path, [&](const Game& g) {
    if (!found && g.mode == Mode::Daily && g.Day() == date) found = g;
  });
  if (scan.error != 0) return std::nullopt;
  return found;
}

}  // namespace history
