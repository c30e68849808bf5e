// SPDX-License-Identifier: MIT
// The key decoder: turns the bytes a terminal sends for its keys into the
// game's keys. It knows the usual sequences of the common terminals; a
// terminal's own key strings (from its description) are given to it, so it
// depends on nothing but its arguments.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace terminal {

// The keys a terminal sends as sequences, by codes of the decoder's own.
namespace keycode {
inline constexpr int kUp = 1, kDown = 2, kLeft = 3, kRight = 4, kHome = 5, kEnd = 6, kPgUp = 7, kPgDn = 8, kDel = 9,
                     kIns = 10, kBackspace = 11, kEnter = 12;
// Function key `n` (1 to 10).
constexpr int F(int n) { return kEnter + n; }
}  // namespace keycode

// The terminal's own key strings, each with the key code of its key.
using KeyStrings = std::vector<std::pair<std::string, int>>;

// Turns a key code into the game's key: "" for nothing the game uses, one
// character, or "\0" + scan code. `code` is a character when `isKeyCode` is
// false (Unicode), otherwise a keycode.
std::string MapKey(int code, bool isKeyCode);

// What the bytes at the front of the terminal's input make.
struct Decoded {
  enum class Kind {
    kMore,     // the bytes so far begin a key: wait up to waitMs for the rest
    kKey,      // one key, `key` ("" for a key the game does not use: dropped)
    kRepaint,  // Ctrl+L: paint the whole screen again
  };
  Kind kind = Kind::kMore;
  std::size_t length = 0;  // bytes the key took
  std::string key;
  int waitMs = 0;
};

// How long an Esc waits for a following byte before it counts as Esc alone,
// and how long the rest of a sequence already begun (ESC [, ESC O, a UTF-8
// character) may take to arrive, as it may over a slow link.
inline constexpr int kEscDelayMs = 25;
inline constexpr int kRestDelayMs = 1000;

// Decodes the first key of `input`. `timedOut` says no more bytes came within
// the wait the last kMore asked for, so a lone Esc is Esc and an unfinished
// sequence is dropped. An Esc followed by more bytes is one key: a known
// sequence (arrows, keypad keys in application mode, function keys, and the
// terminal's own `keyStrings`, which come first) becomes its key, anything
// else (Alt+letter, a sequence the game has no use for) is dropped. `utf8`
// says typed characters arrive in UTF-8; otherwise a byte is a character of
// the locale.
Decoded DecodeKey(std::string_view input, bool timedOut, bool utf8, const KeyStrings& keyStrings);

// The terminal's own key strings, for keys it sends in a form of its own:
// those of the keys the game uses that `capability` (the string of a terminfo
// capability by its name, "" for none) gives as Esc and more, up to
// kLongestSequence bytes. Many descriptions (tmux-256color, screen) name no
// keypad keys; DecodeKey knows the usual sequences for those.
KeyStrings ReadKeyStrings(const std::function<std::string(const char*)>& capability);

// The longest unfinished sequence kept: far past any key a terminal sends
// (a mouse report or a function key with every modifier is some 20 bytes).
inline constexpr std::size_t kLongestSequence = 256;

// The keyboard's bytes not yet taken as keys. A control sequence still
// unfinished past kLongestSequence bytes is dropped, and the rest of it as it
// arrives, so a paste of any length holds at most kLongestSequence bytes and
// one read, and costs time in proportion to its length.
class KeyInput {
 public:
  // Bytes read from the keyboard.
  void Add(std::string_view bytes);
  // Decodes the first key as DecodeKey does and takes its bytes away. While
  // the end of a dropped sequence has not come: kMore, then, once a wait
  // timed out, a key of no bytes (the sequence is over).
  Decoded Next(bool timedOut, bool utf8, const KeyStrings& keyStrings);
  // Bytes to decode, or a dropped sequence whose end has not come.
  bool Pending() const { return Held() > 0 || dropping_; }
  std::size_t Held() const { return bytes_.size() - taken_; }
  void Clear();

 private:
  std::string bytes_;
  std::size_t taken_ = 0;  // bytes at the front already taken as keys
  bool dropping_ = false;  // the rest of an overlong sequence is still to come
};

}  // namespace terminal
