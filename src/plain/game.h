// SPDX-License-Identifier: MIT
// What one game of the line mode keeps beside the play boxes, and the
// commands that read and change the boxes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "history/history.h"
#include "plain/lines.h"

namespace plain {

struct GameState {
  history::Game game;              // the game as the history records it
  bool hinted = false;             // the player asked for a hint
  std::vector<std::string> notes;  // the notes, one a line, as typed
};

// The most notes a game keeps, as many as the Notes box has rows for text.
inline constexpr std::size_t kMostNotes = 20;

enum class Asked { kGoOn, kGiveUp };
// A line that starts with '/' (or is "?", the hint's key): the command it
// names, done and answered. kGiveUp when the player gave the game up.
Asked Command(Lines& lines, GameState& state, std::string_view line);

// Asks `question` as one line and reads the answer: a line whose first
// character is y or n, either case; any other answer asks again. The end of
// the input answers no.
bool AskYesNo(Lines& lines, std::string_view question);

// "A B C": the letters of a 26-slot letter set, or "none".
std::string LetterList(const std::string& slots);

}  // namespace plain
