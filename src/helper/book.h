// SPDX-License-Identifier: MIT
// The opening book: the guesses a deep search chose for the positions near
// the start of a game on one word list, kept in a small file so that the
// helper answers them at once and plays them better than its live rule.
// A position is named by its set of candidates, the list by its words in
// order; a book for another list, or one torn or damaged, is never taken.
// The engine reads and writes the file's bytes; the tool reads the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "helper/helper.h"

namespace helper {

// One position of the book: its candidates' hash and count, the guess to
// play and the guesses its games then take in all (every candidate the
// secret word in turn, this guess included).
struct BookEntry {
  std::uint64_t set = 0;
  int size = 0;
  std::string guess;
  long long total = 0;
};

struct Book {
  std::uint64_t lexicon = 0;       // LexiconHash of the list the book is for
  int words = 0;                   // the lexicon's words
  std::vector<BookEntry> entries;  // by set, then size (DecodeBook, MakeBook)
};

// The hash of a lexicon's words in list order.
std::uint64_t LexiconHash(const Lexicon& lex);
// The hash of a set of candidates (their positions, in list order).
std::uint64_t SetHash(const std::vector<int>& cand);

// The book as the file holds it: a magic, the version, the lexicon's hash and
// size, the entries, and a checksum of everything before it.
std::string EncodeBook(const Book& book);
// The book the bytes hold; std::nullopt when they are no whole book of this
// version (another file, a torn or damaged one).
std::optional<Book> DecodeBook(std::string_view bytes);

// Takes the book in `bytes` for `lex` when it is a sound book made for these
// very words; false (and `lex` without a book) otherwise.
bool AttachBook(Lexicon& lex, std::string_view bytes);

// How deep the book's search looks.
struct SearchSettings {
  int depth = 3;  // guesses decided by the search before the live rule takes over
  // The guesses tried at the search's first guess, its second, ..., the last
  // for every guess after: the rule's own best first (those it played out,
  // then those it looked at one guess further on), then the best by its
  // estimate of one guess alone.
  std::vector<int> widths = {8};
  int jobs = 0;  // threads; 0 for one per core
  // Levels below the search whose live answers the book keeps as well: its
  // sets are still large there, so an answer kept saves the rule's
  // play-outs in mid-game, and plays as the rule would.
  int kept = 2;
};

// What the search found for the whole list.
struct BookMade {
  Book book;
  long long total = 0;      // the guesses of every game, each word the secret in turn
  long long ruleTotal = 0;  // the same by the live rule alone
  int most = 0;             // the guesses of the longest game
};
// Searches the games on `lex` from the start and keeps what it decided.
BookMade MakeBook(const Lexicon& lex, const SearchSettings& settings);

}  // namespace helper
