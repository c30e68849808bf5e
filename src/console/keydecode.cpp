// SPDX-License-Identifier: MIT
#include "console/keydecode.h"

#include <cwchar>
#include <functional>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/cp437.h"

namespace terminal {
namespace {

// The usual sequences of xterm, tmux, screen, rxvt, the Linux console and the
// VT terminals, after the Esc: a key code, or a character when `isKeyCode` is
// false (the keypad in application mode sends ESC O and a letter for each key).
struct Sequence {
  const char* rest;
  int code;
  bool isKeyCode;
};
constexpr Sequence kSequences[] = {
    {"[A", keycode::kUp, true},
    {"[B", keycode::kDown, true},
    {"[C", keycode::kRight, true},
    {"[D", keycode::kLeft, true},
    {"OA", keycode::kUp, true},
    {"OB", keycode::kDown, true},
    {"OC", keycode::kRight, true},
    {"OD", keycode::kLeft, true},
    {"[H", keycode::kHome, true},
    {"[F", keycode::kEnd, true},
    {"OH", keycode::kHome, true},
    {"OF", keycode::kEnd, true},
    {"[1~", keycode::kHome, true},
    {"[7~", keycode::kHome, true},
    {"[4~", keycode::kEnd, true},
    {"[8~", keycode::kEnd, true},
    {"[2~", keycode::kIns, true},
    {"[3~", keycode::kDel, true},
    {"[5~", keycode::kPgUp, true},
    {"[6~", keycode::kPgDn, true},
    {"OP", keycode::F(1), true},
    {"OQ", keycode::F(2), true},
    {"OR", keycode::F(3), true},
    {"OS", keycode::F(4), true},
    {"[11~", keycode::F(1), true},
    {"[12~", keycode::F(2), true},
    {"[13~", keycode::F(3), true},
    {"[14~", keycode::F(4), true},
    {"[15~", keycode::F(5), true},
    {"[17~", keycode::F(6), true},
    {"[18~", keycode::F(7), true},
    {"[19~", keycode::F(8), true},
    {"[20~", keycode::F(9), true},
    {"[21~", keycode::F(10), true},
    {"[[A", keycode::F(1), true},
    {"[[B", keycode::F(2), true},
    {"[[C", keycode::F(3), true},
    {"[[D", keycode::F(4), true},
    {"[[E", keycode::F(5), true},
    {"OM", keycode::kEnter, true},
    {"Op", '0', false},
    {"Oq", '1', false},
    {"Or", '2', false},
    {"Os", '3', false},
    {"Ot", '4', false},
    {"Ou", '5', false},
    {"Ov", '6', false},
    {"Ow", '7', false},
    {"Ox", '8', false},
    {"Oy", '9', false},
    {"Oj", '*', false},
    {"Ok", '+', false},
    {"Ol", ',', false},
    {"Om", '-', false},
    {"On", '.', false},
    {"Oo", '/', false},
    {"OX", '=', false},
};

constexpr char kCtrlL = 12;

Decoded More(int waitMs) {
  Decoded d;
  d.waitMs = waitMs;
  return d;
}

Decoded Key(std::size_t length, std::string key) {
  Decoded d;
  d.kind = Decoded::Kind::kKey;
  d.length = length;
  d.key = std::move(key);
  return d;
}

// The bytes of a control sequence: parameters and intermediates, then the
// final byte.
bool IsParameterByte(unsigned char b) { return b >= 0x20 && b <= 0x3f; }
bool IsFinalByte(unsigned char b) { return b >= 0x40 && b <= 0x7e; }

// The length of the control sequence at the front of `rest` (what follows an
// Esc: "[" or "O", parameter and intermediate bytes, one final byte), 0 while
// it is unfinished.
std::size_t SequenceLength(std::string_view rest) {
  std::size_t i = 1;
  if (rest[0] == '[' && rest.size() > 1 && rest[1] == '[') {
    // The Linux console's F1 to F5: ESC [ [ and a letter.
    return rest.size() > 2 ? 3 : 0;
  }
  for (; i < rest.size(); ++i) {
    const auto b = static_cast<unsigned char>(rest[i]);
    if (IsFinalByte(b)) return i + 1;   // the final byte
    if (!IsParameterByte(b)) return i;  // not part of a sequence: it ends here, unknown
  }
  return 0;
}

// A character typed at the front of `input` (not an Esc).
Decoded DecodeCharacter(std::string_view input, bool timedOut, bool utf8) {
  const auto b = static_cast<unsigned char>(input[0]);
  if (b == kCtrlL) {
    Decoded d;
    d.kind = Decoded::Kind::kRepaint;
    d.length = 1;
    return d;
  }
  if (b < 0x80) return Key(1, MapKey(b, false));
  if (!utf8) {
    // One byte is one character of the locale's single-byte character set.
    std::mbstate_t state{};
    wchar_t wc = 0;
    const char c = input[0];
    const std::size_t r = std::mbrtowc(&wc, &c, 1, &state);
    if (r != 1) return Key(1, {});
    return Key(1, MapKey(static_cast<int>(wc), false));
  }
  std::size_t need = 0;
  char32_t cp = 0;
  if ((b & 0xe0) == 0xc0) {
    need = 2;
    cp = b & 0x1f;
  } else if ((b & 0xf0) == 0xe0) {
    need = 3;
    cp = b & 0x0f;
  } else if ((b & 0xf8) == 0xf0) {
    need = 4;
    cp = b & 0x07;
  } else {
    return Key(1, {});  // not the first byte of a character
  }
  for (std::size_t i = 1; i < need; ++i) {
    if (i >= input.size()) return timedOut ? Key(input.size(), {}) : More(kRestDelayMs);
    const auto c = static_cast<unsigned char>(input[i]);
    if ((c & 0xc0) != 0x80) return Key(i, {});  // broken off: drop what came
    cp = (cp << 6) | (c & 0x3f);
  }
  // An overlong form (C0 9B is an Esc in disguise), a surrogate or a code
  // past Unicode is no character: dropped like any other broken one.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[need] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return Key(need, {});
  return Key(need, MapKey(static_cast<int>(cp), false));
}

// A key that begins with Esc. `altMayFollow` says an Esc followed by a key is
// Alt with that key; an Esc after an Esc is looked at with it false, one level
// only, so a pasted run of Escs cannot nest the decoding deeper and deeper.
Decoded DecodeEscape(std::string_view input, bool timedOut, bool utf8, const KeyStrings& keyStrings,
                     bool altMayFollow) {
  if (input.size() == 1) return timedOut ? Key(1, std::string(1, console::kEsc)) : More(kEscDelayMs);
  // The terminal's own key strings first: they may take a form of their own.
  bool longer = false;
  for (const auto& [seq, code] : keyStrings) {
    if (input.substr(0, seq.size()) == seq) return Key(seq.size(), MapKey(code, true));
    if (seq.size() > input.size() && std::string_view(seq).substr(0, input.size()) == input) longer = true;
  }
  if (longer && !timedOut) return More(kRestDelayMs);
  const std::string_view rest = input.substr(1);
  if (rest[0] == '[' || rest[0] == 'O') {
    const std::size_t n = rest.size() > 1 ? SequenceLength(rest) : 0;
    if (n == 0) return timedOut ? Key(input.size(), {}) : More(kRestDelayMs);
    const std::string_view seq = rest.substr(0, n);
    for (const Sequence& q : kSequences)
      if (seq == q.rest) return Key(1 + n, MapKey(q.code, q.isKeyCode));
    return Key(1 + n, {});  // a sequence the game has no use for
  }
  // Esc, and what follows is a key of its own.
  if (!altMayFollow) return Key(1, std::string(1, console::kEsc));
  // Alt with a key: Esc and the key's own bytes, dropped whole.
  Decoded inner = rest[0] == console::kEsc ? DecodeEscape(rest, timedOut, utf8, keyStrings, false)
                                           : DecodeCharacter(rest, timedOut, utf8);
  if (inner.kind == Decoded::Kind::kMore) return inner;
  return Key(1 + inner.length, {});
}

}  // namespace

std::string MapKey(int code, bool isKeyCode) {
  if (isKeyCode) {
    switch (code) {
      case keycode::kUp: return console::Extended(console::kUp);
      case keycode::kDown: return console::Extended(console::kDown);
      case keycode::kLeft: return console::Extended(console::kLeft);
      case keycode::kRight: return console::Extended(console::kRight);
      case keycode::kHome: return console::Extended(console::kHome);
      case keycode::kEnd: return console::Extended(console::kEnd);
      case keycode::kPgUp: return console::Extended(console::kPgUp);
      case keycode::kPgDn: return console::Extended(console::kPgDn);
      case keycode::kDel: return console::Extended(console::kDel);
      case keycode::kIns: return console::Extended(console::kIns);
      case keycode::kBackspace: return std::string(1, console::kBackspace);
      case keycode::kEnter: return std::string(1, console::kEnter);
      default:
        // F1 to F10 have the scan codes 59 to 68.
        if (code >= keycode::F(1) && code <= keycode::F(10))
          return console::Extended(static_cast<char>(59 + code - keycode::F(1)));
        return {};
    }
  }
  switch (code) {
    case 8:
    case 127: return std::string(1, console::kBackspace);
    case 10:
    case 13: return std::string(1, console::kEnter);
    // Ctrl+Space sends NUL, which alone would read as the first half of an
    // extended key and take the next key with it.
    case 0: return {};
    default: break;
  }
  if (code >= 0 && code < 32) return std::string(1, static_cast<char>(code));
  const int cp = console::FromUnicode(static_cast<char32_t>(code));
  if (cp < 0) return {};
  return std::string(1, static_cast<char>(cp));
}

Decoded DecodeKey(std::string_view input, bool timedOut, bool utf8, const KeyStrings& keyStrings) {
  if (input.empty()) return More(-1);
  if (input[0] != console::kEsc) return DecodeCharacter(input, timedOut, utf8);
  return DecodeEscape(input, timedOut, utf8, keyStrings, true);
}

KeyStrings ReadKeyStrings(const std::function<std::string(const char*)>& capability) {
  struct Name {
    const char* cap;
    int code;
  } names[] = {{"kcuu1", keycode::kUp},    {"kcud1", keycode::kDown}, {"kcub1", keycode::kLeft},
               {"kcuf1", keycode::kRight}, {"khome", keycode::kHome}, {"kend", keycode::kEnd},
               {"kpp", keycode::kPgUp},    {"knp", keycode::kPgDn},   {"kdch1", keycode::kDel},
               {"kich1", keycode::kIns},   {"kent", keycode::kEnter}, {"kf1", keycode::F(1)},
               {"kf2", keycode::F(2)},     {"kf3", keycode::F(3)},    {"kf4", keycode::F(4)},
               {"kf5", keycode::F(5)},     {"kf6", keycode::F(6)},    {"kf7", keycode::F(7)},
               {"kf8", keycode::F(8)},     {"kf9", keycode::F(9)},    {"kf10", keycode::F(10)}};
  KeyStrings keyStrings;
  for (const Name& n : names) {
    const std::string seq = capability(n.cap);
    // Only sequences that begin with Esc: single bytes are read as characters.
    // One longer than any sequence kept could never be matched whole.
    if (seq.size() > 1 && seq[0] == '\033' && seq.size() <= kLongestSequence) keyStrings.emplace_back(seq, n.code);
  }
  return keyStrings;
}

void KeyInput::Add(std::string_view bytes) {
  if (dropping_) {
    // The rest of a dropped sequence: its parameters, then its final byte,
    // dropped too; any other byte ends it and is a key of its own.
    std::size_t i = 0;
    while (i < bytes.size() && IsParameterByte(static_cast<unsigned char>(bytes[i]))) ++i;
    if (i < bytes.size()) {
      dropping_ = false;
      if (IsFinalByte(static_cast<unsigned char>(bytes[i]))) ++i;
    }
    bytes.remove_prefix(i);
  }
  bytes_.erase(0, taken_);
  taken_ = 0;
  bytes_.append(bytes);
}

Decoded KeyInput::Next(bool timedOut, bool utf8, const KeyStrings& keyStrings) {
  if (Held() == 0) {
    if (dropping_ && !timedOut) return More(kRestDelayMs);
    dropping_ = false;  // the rest never came: the sequence is over
    return Key(0, {});
  }
  const std::string_view held = std::string_view(bytes_).substr(taken_);
  Decoded d = DecodeKey(held, timedOut, utf8, keyStrings);
  if (d.kind == Decoded::Kind::kMore && held.size() > kLongestSequence) {
    // Only a control sequence still taking parameter bytes waits this long,
    // and it is the whole of what is held.
    d = Key(held.size(), {});
    dropping_ = true;
  }
  taken_ += d.length;  // none for kMore
  return d;
}

void KeyInput::Clear() {
  bytes_.clear();
  taken_ = 0;
  dropping_ = false;
}

}  // namespace terminal
