#include "candidates.h"

#include <array>
#include <ostream>
#include <set>

#include "console/keywait.h"
#include "gueslist/gueslist.h"
#include "wordtool.h"
#include "words/words.h"

namespace candidates {
namespace {

constexpr int kLetters = words::kWordLength;


bool IsWord(std::string_view w) {
  if (w.size() != kLetters) return false;
  for (char c : w)
    if (!console::IsUpperLetter(c)) return false;
  return true;
}

}  // namespace

std::optional<Clue> ParseClue(std::string_view arg, std::string& why) {
  const auto eq = arg.find('=');
  if (eq == std::string_view::npos) {
    why = "expected GUESS=COUNT";
    return std::nullopt;
  }
  std::string guess(arg.substr(0, eq));
  for (char& c : guess)
    c = console::UpperCase(c);
  if (!IsWord(guess)) {
    why = "the guess must be five letters A-Z";
    return std::nullopt;
  }
  const std::string_view count = arg.substr(eq + 1);
  if (count.size() != 1 || count[0] < '0' || count[0] > '0' + kLetters) {
    why = "the count must be a number from 0 to 5";
    return std::nullopt;
  }
  return Clue{guess, count[0] - '0'};
}

std::vector<std::string> Filter(const std::vector<std::string>& list, const std::vector<Clue>& clues) {
  std::vector<std::string> found;
  std::set<std::string> seen;
  for (const std::string& w : list) {
    if (!IsWord(w) || seen.count(w)) continue;
    bool agrees = true;
    for (const Clue& clue : clues) {
      if (gueslist::CommonLetters(clue.guess, w) != clue.count) {
        agrees = false;
        break;
      }
    }
    if (!agrees) continue;
    seen.insert(w);
    found.push_back(w);
  }
  return found;
}

Best BestGuess(const std::vector<std::string>& words) {
  Best best;
  const int n = static_cast<int>(words.size());
  for (int g = 0; g < n; ++g) {
    std::array<int, kLetters + 1> left{};
    int worst = 0;
    // A guess is dropped as soon as one of its counts leaves as many words
    // as the best guess so far leaves at worst: it cannot win the tie.
    bool beaten = false;
    for (int s = 0; s < n && !beaten; ++s) {
      if (s == g) continue;
      const int k = ++left[static_cast<std::size_t>(gueslist::CommonLetters(words[g], words[s]))];
      if (k > worst) worst = k;
      beaten = !best.guess.empty() && worst >= best.worst;
    }
    if (!beaten) best = Best{words[g], worst};
  }
  return best;
}

int Run(const std::string& path, const std::vector<std::string>& operands, std::ostream& out, std::ostream& err) {
  std::vector<Clue> clues;
  bool wantBest = false;
  for (const std::string& op : operands) {
    if (op == "--best") {
      wantBest = true;
      continue;
    }
    std::string why;
    const auto clue = ParseClue(op, why);
    if (!clue) {
      err << "zorps-words: candidates: " << why << ": " << wordtool::Printable(op) << "\n";
      return 2;
    }
    clues.push_back(*clue);
  }
  words::FileImage image;
  if (!wordtool::Load(path, image, err)) return 1;
  std::vector<std::string> list;
  list.reserve(image.words.size());
  for (const words::Word& w : image.words) list.push_back(words::ToString(w));
  const std::vector<std::string> found = Filter(list, clues);
  if (found.empty()) {
    err << "zorps-words: no word of the list agrees with every count\n";
    return 1;
  }
  for (const std::string& w : found) out << w << "\n";
  if (wantBest) {
    const Best best = BestGuess(found);
    out << "best guess: " << best.guess << ", leaves at most " << best.worst
        << (best.worst == 1 ? " word\n" : " words\n");
  }
  return wordtool::Flushed(out, err) ? 0 : 1;
}

}  // namespace candidates
