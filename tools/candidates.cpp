// SPDX-License-Identifier: MIT
// candidates: the words of the list that agree with the clues given, and
// with --best or --worst-case the helper's guess to play next.
#include <ostream>

#include "commands.h"
#include "helper/helper.h"
#include "wordtool.h"

namespace wordtool {

// Turns GUESS=COUNT operands into the list's matching words, one a line, and on request a guess to
// play next. LoadLexicon, which the book command also calls, reads the file and assigns `lex` only
// once the load has succeeded. Candidates parses every clue before it loads anything, so a
// malformed operand returns 2 without the list being read.
bool LoadLexicon(const std::string& path, helper::Lexicon& lex, std::ostream& err) {
  words::FileImage image;
  if (!Load(path, image, err)) return false;
  lex = helper::MakeLexicon(image.words);
  return true;
}

int Candidates(const std::string& path, const CommandLine& line, const std::vector<std::string>& operands,
               std::ostream& out, std::ostream& err) {
  std::vector<helper::Clue> clues;
  for (const std::string& op : operands) {
    std::string why;
    const auto clue = helper::ParseClue(op, why);
    if (!clue) {
      err << "zorps-words: candidates: " << why << ": " << Printable(op) << "\n";
      return 2;
    }
    clues.push_back(*clue);
  }
  helper::Options options;
  options.jobs = static_cast<int>(line.jobs);
  if (line.worstCase) options.rule = helper::Rule::kWorstCase;
  helper::Lexicon lex;
  if (!LoadLexicon(path, lex, err)) return 1;
  // The result can be ignored: with no book taken, the advice below comes from the live rule.
  TakeBundledBook(lex, line);
  const std::vector<int> found = helper::Candidates(lex, clues);
  if (found.empty()) {
    err << "zorps-words: no word of the list agrees with every count\n";
    return 1;
  }
  for (const int w : found) out << words::ToString(lex.words[w]) << "\n";
  // --worst-case asks for advice by itself, and when given with --best its rule decides both the
  // guess and the wording.
  if (line.best || line.worstCase) {
    const helper::Advice a = helper::Advise(lex, clues, options);
    out << "best guess: " << a.guess << (a.candidate ? " (a candidate)" : " (not a candidate)") << ", leaves ";
    if (options.rule == helper::Rule::kWorstCase)
      out << "at most " << a.worst << (a.worst == 1 ? " word\n" : " words\n");
    else
      out << Fixed(a.wordsLeft) << " words on average and at most " << a.worst
          << (a.booked ? " (the opening book's guess)\n" : "\n");
  }
  return Flushed(out, err) ? 0 : 1;
}

}  // namespace wordtool
