// The terminal driver: mirrors the console model onto a real terminal with
// ncurses and feeds the console its keys. Nothing here runs until a Session
// is opened.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/colours.h"

namespace terminal {

// The game's hold on the terminal. Opening takes it over (alternate screen,
// no echo, keys unbuffered, signals caught); the destructor gives it back as
// it was, so every way out of the program (a return, an exception, a signal
// the waits turn into one) passes through one place. There is one terminal:
// open one session at a time.
class Session {
 public:
  // Takes the terminal over. Opened() says whether it worked; when not, Error()
  // is a one-line message for standard error.
  Session();
  // Leaves a blank light grey on black screen, gives back colours, cursor,
  // echo, line mode and the terminal's old size (unless the player has
  // resized the window since the game asked for a larger one), closes the wake
  // pipe and puts the signal handlers back as they were.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool Opened() const { return opened_; }
  const std::string& Error() const { return error_; }

 private:
  bool opened_ = false;
  std::string error_;
};

// Turns a key code into the game's key: "" for nothing the game uses, one
// character, or "\0" + scan code. `code` is a character when `isKeyCode` is
// false (Unicode), otherwise an ncurses KEY_ code.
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
// terminal's own key strings) becomes its key, anything else (Alt+letter, a
// sequence the game has no use for) is dropped. `utf8` says typed characters
// arrive in UTF-8; otherwise a byte is a character of the locale.
Decoded DecodeKey(std::string_view input, bool timedOut, bool utf8);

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
  Decoded Next(bool timedOut, bool utf8);
  // Bytes to decode, or a dropped sequence whose end has not come.
  bool Pending() const { return Held() > 0 || dropping_; }
  std::size_t Held() const { return bytes_.size() - taken_; }
  void Clear();

 private:
  std::string bytes_;
  std::size_t taken_ = 0;   // bytes at the front already taken as keys
  bool dropping_ = false;  // the rest of an overlong sequence is still to come
};

// What an 8-colour terminal shows for PC foreground `fg` on PC background
// `bg`: a curses colour, and whether it goes out in bold.
struct EightColour {
  short colour;
  bool bold;
};
EightColour OnEightColours(int fg, int bg);

// The video attributes the game may use, as bits of its own.
inline constexpr unsigned kBold = 1, kDim = 2, kUnderline = 4, kReverse = 8, kItalic = 16;
inline constexpr unsigned kEveryAttribute = kBold | kDim | kUnderline | kReverse | kItalic;

// What a terminal can show, as its terminfo description says.
struct Abilities {
  int colours = 0;          // 0 (none, or NO_COLOR), 8 or 16
  unsigned attributes = 0;  // the video attributes it has
  unsigned withColour = 0;  // those of them it can show in colour (all but its no_color_video)
};

// How a cell goes out: terminal colours (-1 for the terminal's own, without
// colours) and video attributes.
struct Look {
  short fg = -1;
  short bg = -1;
  unsigned attributes = 0;
  bool operator==(const Look&) const = default;
};

// The look of a cell of PC foreground `fg` on PC background `bg` with `mark`
// on a terminal with `abilities`. Every meaning the game shows by colour gets a
// look of its own wherever it can meet another: the four states of a letter
// (plain, known, crossed off, tried) and the extra occurrences of a known
// letter are pairwise different, and so are a focus frame and an idle one, as
// far as the terminal's attributes allow. Without colours they come from the
// attributes alone; with colours the tried letters add one to light blue.
Look LookOf(int fg, int bg, colour::Mark mark, const Abilities& abilities);

}  // namespace terminal
