// SPDX-License-Identifier: MIT
// The game's rules that the play boxes, the history, the helper and the tool
// all follow: the word's length, the guess limit, how a guess is counted
// against the secret word, the points for finding it and the letters a word
// is made of. One room, below
// every one of them, so each counts exactly as the game does.
#pragma once

#include <string>
#include <string_view>

namespace rules {

// Letters in a word.
inline constexpr int kWordLength = 5;
// Guesses in a game: the last one that misses ends it.
inline constexpr int kMaxGuesses = 20;

// How many letters guess and secret share, each counted as often as it
// occurs in both, whatever the positions.
int CommonLetters(std::string_view guess, std::string_view secret);

// One guess and the count the game showed for it (kWordLength for the
// secret word): what the game knows of the secret word after it.
struct Clue {
  std::string guess;
  int count = 0;
};

// The points on offer for finding the word with guess number n (1 to kMaxGuesses).
int PointsForFind(int n);

// The points guess number n earns: the points on offer when it finds the
// word, else its count.
int PointsFor(int n, bool found, int count);

// The most points a game can earn: every guess but the last missing with
// every letter shared, then the word found with the last.
int MostPoints();

// True for the letters of a word, A to Z (upper case only): typed
// characters, and the bytes of a stored word.
inline bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsUpperLetter(unsigned char c) { return c >= 'A' && c <= 'Z'; }
// Upper-cases the letters a to z and leaves every other character alone.
inline char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace rules
