// SPDX-License-Identifier: MIT
// The game's rules that the play boxes, the history, the helper and the tool
// all follow: the word's length, the guess limit, how a guess is counted
// against the secret word and the points for finding it. One room, below
// every one of them, so each counts exactly as the game does.
#pragma once

#include <string_view>

namespace rules {

// Letters in a word.
inline constexpr int kWordLength = 5;
// Guesses in a game: the last one that misses ends it.
inline constexpr int kMaxGuesses = 20;

// How many letters guess and secret share, each counted as often as it
// occurs in both, whatever the positions.
int CommonLetters(std::string_view guess, std::string_view secret);

// The points on offer for finding the word with guess number n (1 to kMaxGuesses).
int PointsForFind(int n);

// The most points a game can earn: every guess but the last missing with
// every letter shared, then the word found with the last.
int MostPoints();

}  // namespace rules
