// SPDX-License-Identifier: MIT
#include "review.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <ostream>

#include "console/keywait.h"
#include "gueslist/common.h"
#include "history/history.h"
#include "wordtool.h"

namespace review {
namespace {

constexpr int kMaxGuesses = 20;

// The deduction helper, reached only through these two questions, so that
// its engine can change without the review noticing.
std::vector<std::string> CandidatesAfter(const std::vector<std::string>& list,
                                         const std::vector<candidates::Clue>& clues) {
  return candidates::Filter(list, clues);
}

struct Advice {
  std::string guess;  // "" when no word agrees with the clues
  int worst = 0;      // the most words it can leave
};

// The helper's best guess after these clues, remembered: the review and the
// helper's own game ask for the same positions (the first one always).
class Advisor {
 public:
  explicit Advisor(const std::vector<std::string>& list) : list_(list) {}
  const Advice& BestAfter(const std::vector<candidates::Clue>& clues) {
    std::string key;
    for (const candidates::Clue& c : clues) key += c.guess + static_cast<char>('0' + c.count);
    auto found = memo_.find(key);
    if (found != memo_.end()) return found->second;
    // The same engine and rule as candidates --best.
    const candidates::Advice best = candidates::Advise(list_, clues);
    return memo_.emplace(key, Advice{best.guess, best.worst}).first->second;
  }

 private:
  const std::vector<std::string>& list_;
  std::map<std::string, Advice> memo_;
};

candidates::Clue ClueFor(const std::string& guess, const std::string& secret) {
  return candidates::Clue{guess, gueslist::CommonLetters(guess, secret)};
}

std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

std::string Guesses(int n) { return std::to_string(n) + (n == 1 ? " guess" : " guesses"); }

bool ParseCount(const std::string& text, int& n) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && n >= 1;
}

}  // namespace

Walk Replay(const std::vector<std::string>& list, const std::string& secret,
            const std::vector<candidates::Clue>& clues) {
  Walk walk;
  walk.secretListed = std::find(list.begin(), list.end(), secret) != list.end();
  Advisor advisor(list);
  std::vector<candidates::Clue> sofar;
  int possible = static_cast<int>(CandidatesAfter(list, sofar).size());  // before the next guess
  for (const candidates::Clue& clue : clues) {
    Step step;
    step.guess = clue.guess;
    step.count = clue.count;
    step.before = possible;
    const Advice advice = advisor.BestAfter(sofar);
    step.best = advice.guess;
    step.bestWorst = advice.worst;
    if (!advice.guess.empty() && advice.guess != secret) {
      std::vector<candidates::Clue> tried = sofar;
      tried.push_back(ClueFor(advice.guess, secret));
      step.bestLeaves = static_cast<int>(CandidatesAfter(list, tried).size());
    }
    sofar.push_back(clue);
    possible = static_cast<int>(CandidatesAfter(list, sofar).size());
    // The helper never counts a guessed word as a candidate; a guess that
    // found the secret leaves that word alone, known.
    step.after = clue.guess == secret && walk.secretListed ? 1 : possible;
    walk.steps.push_back(step);
  }
  if (walk.secretListed) {
    std::vector<candidates::Clue> own;
    while (static_cast<int>(own.size()) < kMaxGuesses) {
      const Advice& advice = advisor.BestAfter(own);
      if (advice.guess.empty()) break;
      own.push_back(ClueFor(advice.guess, secret));
      walk.helperGuesses.push_back(advice.guess);
      if (advice.guess == secret) return walk;
    }
    walk.helperGuesses.clear();  // it did not get there
  }
  return walk;
}

std::string Format(const Walk& walk, const std::string& secret, int listSize) {
  std::string out;
  if (walk.secretListed)
    out += "The word list holds " + std::to_string(listSize) + " words, " + secret + " among them.\n\n";
  else
    out += secret + " is no longer in the word list (" + std::to_string(listSize) +
           " words): the counts are those of the list as it is now.\n\n";
  out += "  #  guess  count  before  after  helper's best  it leaves (at most)\n";
  for (std::size_t i = 0; i < walk.steps.size(); ++i) {
    const Step& s = walk.steps[i];
    char head[64];
    std::snprintf(head, sizeof head, "%3zu  %s  %5d  %6d  %5d  ", i + 1, s.guess.c_str(), s.count, s.before, s.after);
    std::string leaves = s.best.empty()     ? "-"
                         : s.best == secret ? "finds it"
                                            : std::to_string(s.bestLeaves) + " (" + std::to_string(s.bestWorst) + ")";
    out += head + Padded(s.best.empty() ? "-" : s.best, 15) + leaves + "\n";
  }
  out += "\nYou used " + Guesses(static_cast<int>(walk.steps.size())) + "; ";
  if (walk.helperGuesses.empty()) {
    out += "the helper cannot find " + secret + " in this list.\n";
  } else {
    out += "the helper, playing its best guess each time, needs " +
           Guesses(static_cast<int>(walk.helperGuesses.size())) + " for " + secret + ":";
    for (const std::string& g : walk.helperGuesses) out += " " + g;
    out += ".\n";
  }
  return out;
}

namespace {

// What the operands ask for: a game of the history, or a secret word with
// the clues given.
struct Request {
  int back = 1;  // the game to review, counting back from the last
  std::string secret;
  std::vector<candidates::Clue> clues;
  bool fromHistory = true;
  bool gameNamed = false;  // --last or --game: a game of the history, which clues given cannot go with
};

// Reads the operands into `r`; false after saying what is wrong.
bool ParseOperands(const std::vector<std::string>& operands, Request& r, std::ostream& err) {
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const std::string& op = operands[i];
    std::string why;
    if (op == "--last") {
      r.back = 1;
      r.gameNamed = true;
    } else if (op == "--game" && i + 1 < operands.size() && ParseCount(operands[i + 1], r.back)) {
      ++i;
      r.gameNamed = true;
    } else if (op == "--secret" && i + 1 < operands.size()) {
      r.secret = operands[++i];
      for (char& c : r.secret) c = console::UpperCase(c);
      r.fromHistory = false;
      if (!candidates::ParseClue(r.secret + "=0", why)) {
        err << "zorps-words: review: the secret word must be five letters A-Z: " << wordtool::Printable(operands[i])
            << "\n";
        return false;
      }
    } else if (auto clue = candidates::ParseClue(op, why)) {
      r.clues.push_back(*clue);
    } else {
      err << "zorps-words: review: expected --last, --game N, --secret WORD or GUESS=COUNT: " << wordtool::Printable(op)
          << "\n";
      return false;
    }
  }
  return true;
}

// False, after saying why, when the operands read do not go together or a
// clue does not agree with the secret word.
bool Consistent(const Request& r, std::ostream& err) {
  if (r.gameNamed && !r.fromHistory) {
    err << "zorps-words: review: --last or --game N (a game of the history), or --secret WORD with clues: not both\n";
    return false;
  }
  if (r.fromHistory != r.clues.empty() || static_cast<int>(r.clues.size()) > kMaxGuesses) {
    err << "zorps-words: review: GUESS=COUNT clues (at most " << kMaxGuesses << ") go with --secret WORD\n";
    return false;
  }
  for (std::size_t i = 0; i < r.clues.size(); ++i) {
    const candidates::Clue& c = r.clues[i];
    // A game ends when the secret word is guessed: no clue comes after it.
    if (i > 0 && r.clues[i - 1].guess == r.secret) {
      err << "zorps-words: review: " << c.guess << "=" << c.count << " comes after " << r.secret
          << " was found, where the game ended\n";
      return false;
    }
    const int shared = gueslist::CommonLetters(c.guess, r.secret);
    if (shared != c.count) {
      err << "zorps-words: review: " << c.guess << "=" << c.count << " does not agree with " << r.secret
          << " (they share " << shared << ")\n";
      return false;
    }
  }
  return true;
}

// Takes the secret word and the clues of game `r.back` of the history into
// `r` and says which game it is; false after saying why it cannot.
bool TakeGame(const std::string& historyPath, Request& r, std::ostream& out, std::ostream& err) {
  const history::Read read = history::ReadHistory(historyPath);
  if (read.error != 0) {
    err << "zorps-words: cannot read the history "
        << wordtool::Printable(read.inRotated ? history::RotatedPath(historyPath) : historyPath) << ": "
        << history::ReasonText(read.error) << "\n";
    return false;
  }
  if (static_cast<int>(read.games.size()) < r.back) {
    err << "zorps-words: review: the history " << wordtool::Printable(historyPath) << " holds " << read.games.size()
        << (read.games.size() == 1 ? " game" : " games") << "\n";
    return false;
  }
  const history::Game& game = read.games[read.games.size() - static_cast<std::size_t>(r.back)];
  r.secret = game.secret;
  for (const history::Clue& c : game.clues) r.clues.push_back(candidates::Clue{c.guess, c.count});
  out << "Game " << read.games.size() + 1 - static_cast<std::size_t>(r.back) << " of " << read.games.size() << ", "
      << game.Date() << " " << game.time.substr(11, 5) << " UTC"
      << (game.mode == history::Mode::Daily ? " (the day's word)" : "") << ": " << r.secret << ", "
      << history::HowItWent(game) << ", " << game.points << " points.\n";
  if (read.torn + read.malformed > 0)
    out << "(" << read.torn + read.malformed << (read.torn + read.malformed == 1 ? " damaged line" : " damaged lines")
        << " of the history skipped.)\n";
  return true;
}

}  // namespace

int Run(const std::string& listPath, const std::string& historyPath, const std::vector<std::string>& operands,
        std::ostream& out, std::ostream& err) {
  Request r;
  if (!ParseOperands(operands, r, err) || !Consistent(r, err)) return 2;
  if (r.fromHistory && !TakeGame(historyPath, r, out, err)) return 1;
  std::vector<std::string> list;
  if (!wordtool::LoadWords(listPath, list, err)) return 1;
  out << Format(Replay(list, r.secret, r.clues), r.secret, static_cast<int>(list.size()));
  return wordtool::Flushed(out, err) ? 0 : 1;
}

}  // namespace review
