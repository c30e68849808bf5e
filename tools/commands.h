// SPDX-License-Identifier: MIT
// The commands of zorps-words, one file each. `path` is the word list; each
// returns the exit status (0 ok, 1 problems found, 2 usage).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "args.h"

namespace helper {
struct Lexicon;
}

namespace wordtool {

// import FILE...: adds the words of text files ("-": standard input).
int Import(const std::string& path, const std::vector<std::string>& files, std::istream& in, std::ostream& out,
           std::ostream& err);
// export: the words, one a line, in list order.
int Export(const std::string& path, std::ostream& out, std::ostream& err);
// check: every problem of the file.
int Check(const std::string& path, std::ostream& out, std::ostream& err);
// stats [--json]: the statistics of the history at `historyPath`.
int Stats(const std::string& historyPath, bool json, std::ostream& out, std::ostream& err);
// candidates [--best | --worst-case] [--jobs N] GUESS=COUNT...: the words
// that agree with the clues; with --best the guess to play next. Exit 1 with
// no word (or a list that cannot be read).
int Candidates(const std::string& path, const CommandLine& line, const std::vector<std::string>& clues,
               std::ostream& out, std::ostream& err);
// simulate [--sample N] [--seed S] [--worst-case] [--jobs N]: every word (or
// a sample) played by always taking the best guess.
int Simulate(const std::string& path, const CommandLine& line, std::ostream& out, std::ostream& err);
// review [--last | --game N | --secret WORD GUESS=COUNT...]: a game replayed
// against the list and the helper (review.h).
int Review(const std::string& path, const std::string& historyPath, const CommandLine& line,
           const std::vector<std::string>& clues, std::ostream& out, std::ostream& err);

// book [--depth N] [--width K] [--jobs N] FILE: the opening book a deep
// search makes for the list, written to FILE.
int Book(const std::string& path, const CommandLine& line, const std::string& file, std::ostream& out,
         std::ostream& err);
// Takes the bundled opening book for `lex` when there is one made for these
// words and --no-book was not given; whether it was taken.
bool TakeBundledBook(helper::Lexicon& lex, const CommandLine& line);

}  // namespace wordtool
