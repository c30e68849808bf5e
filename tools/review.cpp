// SPDX-License-Identifier: MIT
#include "review.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>

#include "commands.h"
#include "helper/helper.h"
#include "history/history.h"
#include "rules/rules.h"
#include "wordtool.h"

namespace review {
namespace {

int CandidatesAfter(const helper::Lexicon& lex, const std::vector<helper::Clue>& clues) {
  return static_cast<int>(helper::Candidates(lex, clues).size());
}

struct Advice {
  std::string guess;  // "" when no word agrees with the clues
  int worst = 0;      // the most words it can leave
};

// The helper's best guess after these clues, remembered: the review and the
// helper's own game ask for the same positions (the first one always).
class Advisor {
 public:
  explicit Advisor(const helper::Lexicon& lex) : lex_(lex) {}
  const Advice& BestAfter(const std::vector<helper::Clue>& clues) {
    std::string key;
    for (const helper::Clue& c : clues) key += c.guess + static_cast<char>('0' + c.count);
    auto found = memo_.find(key);
    if (found != memo_.end()) return found->second;
    // The same engine and rule as candidates --best.
    const helper::Advice best = helper::Advise(lex_, clues);
    return memo_.emplace(key, Advice{best.guess, best.worst}).first->second;
  }

 private:
  const helper::Lexicon& lex_;
  std::map<std::string, Advice> memo_;
};

helper::Clue ClueFor(const std::string& guess, const std::string& secret) {
  return helper::Clue{guess, rules::CommonLetters(guess, secret)};
}

std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

std::string Guesses(int n) { return std::to_string(n) + (n == 1 ? " guess" : " guesses"); }

}  // namespace

Walk Replay(const std::vector<std::string>& list, const std::string& secret, const std::vector<helper::Clue>& clues) {
  const helper::Lexicon lex = helper::MakeLexicon(list);
  Walk walk;
  walk.secretListed = helper::Find(lex, secret) >= 0;
  Advisor advisor(lex);
  std::vector<helper::Clue> sofar;
  int possible = CandidatesAfter(lex, sofar);  // before the next guess
  for (const helper::Clue& clue : clues) {
    Step step;
    step.guess = clue.guess;
    step.count = clue.count;
    step.before = possible;
    const Advice advice = advisor.BestAfter(sofar);
    step.best = advice.guess;
    step.bestWorst = advice.worst;
    if (!advice.guess.empty() && advice.guess != secret) {
      std::vector<helper::Clue> tried = sofar;
      tried.push_back(ClueFor(advice.guess, secret));
      step.bestLeaves = CandidatesAfter(lex, tried);
    }
    sofar.push_back(clue);
    possible = CandidatesAfter(lex, sofar);
    // The helper never counts a guessed word as a candidate; a guess that
    // found the secret leaves that word alone, known.
    step.after = clue.guess == secret && walk.secretListed ? 1 : possible;
    walk.steps.push_back(step);
  }
  if (walk.secretListed) {
    std::vector<helper::Clue> own;
    while (static_cast<int>(own.size()) < rules::kMaxGuesses) {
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
  const int used = static_cast<int>(walk.steps.size());
  const bool found = used > 0 && walk.steps.back().guess == secret;
  out += found ? "\nYou used " + Guesses(used) + "; " : "\nYou did not find " + secret + " in " + Guesses(used) + "; ";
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
  std::vector<helper::Clue> clues;
  bool fromHistory = true;
  bool gameNamed = false;  // --last or --game: a game of the history, which clues given cannot go with
};

// Reads the command line into `r`; false after saying what is wrong.
bool ParseOperands(const wordtool::CommandLine& line, const std::vector<std::string>& operands, Request& r,
                   std::ostream& err) {
  r.back = static_cast<int>(std::min<long long>(line.game, 1 << 30));
  r.gameNamed = (line.given & (wordtool::kLastOption | wordtool::kGameOption)) != 0;
  if (line.last) r.back = 1;
  if (line.secret) {
    r.secret = *line.secret;
    for (char& c : r.secret) c = rules::UpperCase(c);
    r.fromHistory = false;
    if (!words::IsWordText(r.secret)) {
      err << "zorps-words: review: the secret word must be five letters A-Z: " << wordtool::Printable(*line.secret)
          << "\n";
      return false;
    }
  }
  for (const std::string& op : operands) {
    std::string why;
    const auto clue = helper::ParseClue(op, why);
    if (!clue) {
      err << "zorps-words: review: expected GUESS=COUNT: " << wordtool::Printable(op) << "\n";
      return false;
    }
    r.clues.push_back(*clue);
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
  if (r.fromHistory != r.clues.empty() || static_cast<int>(r.clues.size()) > rules::kMaxGuesses) {
    err << "zorps-words: review: GUESS=COUNT clues (at most " << rules::kMaxGuesses << ") go with --secret WORD\n";
    return false;
  }
  for (std::size_t i = 0; i < r.clues.size(); ++i) {
    const helper::Clue& c = r.clues[i];
    // A game ends when the secret word is guessed: no clue comes after it.
    if (i > 0 && r.clues[i - 1].guess == r.secret) {
      err << "zorps-words: review: " << c.guess << "=" << c.count << " comes after " << r.secret
          << " was found, where the game ended\n";
      return false;
    }
    const int shared = rules::CommonLetters(c.guess, r.secret);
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
  const history::GamesRead read = history::ReadHistory(historyPath);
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
  for (const history::Clue& c : game.clues) r.clues.push_back(helper::Clue{c.guess, c.count});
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

}  // namespace review

namespace wordtool {

int Review(const std::string& listPath, const std::string& historyPath, const CommandLine& line,
           const std::vector<std::string>& operands, std::ostream& out, std::ostream& err) {
  using namespace review;
  Request r;
  if (!ParseOperands(line, operands, r, err) || !Consistent(r, err)) return 2;
  if (r.fromHistory && !TakeGame(historyPath, r, out, err)) return 1;
  std::vector<std::string> list;
  if (!wordtool::LoadWords(listPath, list, err)) return 1;
  out << Format(Replay(list, r.secret, r.clues), r.secret, static_cast<int>(list.size()));
  return Flushed(out, err) ? 0 : 1;
}

}  // namespace wordtool
