// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/keydecode.h"

namespace keycode = terminal::keycode;

TEST(KeyMap, TerminalKeysBecomeTheGamesCodes) {
  struct Case {
    int code;
    bool isKeyCode;
    std::string key;
  } cases[] = {
      {keycode::kUp, true, console::Extended(72)},
      {keycode::kDown, true, console::Extended(80)},
      {keycode::kLeft, true, console::Extended(75)},
      {keycode::kRight, true, console::Extended(77)},
      {keycode::kHome, true, console::Extended(71)},
      {keycode::kEnd, true, console::Extended(79)},
      {keycode::kPgUp, true, console::Extended(73)},
      {keycode::kPgDn, true, console::Extended(81)},
      {keycode::kDel, true, console::Extended(83)},
      {keycode::kBackspace, true, "\x08"},
      {keycode::kEnter, true, "\r"},
      {8, false, "\x08"},
      {127, false, "\x08"},
      {13, false, "\r"},
      {10, false, "\r"},
      {9, false, "\t"},
      {27, false, "\x1b"},
      {'a', false, "a"},
      {'Z', false, "Z"},
      {'5', false, "5"},
      {' ', false, " "},
      {0x00E9, false, "\x82"},  // é
      {0x00C7, false, "\x80"},  // Ç
      {0x20AC, false, ""},      // € has no code page 437 code
      {0x263A, false, ""},      // a glyph of a control code is dropped
      {keycode::F(1), true, console::Extended(59)},
      {keycode::F(11), true, ""},
      {0, false, ""},  // Ctrl+Space: not half an extended key
  };
  for (const Case& c : cases) EXPECT_EQ(terminal::MapKey(c.code, c.isKeyCode), c.key) << c.code;
}

namespace {

using Kind = terminal::Decoded::Kind;

// One row of a decoding table: what the front of the input makes.
struct DecodeCase {
  std::string input;
  bool timedOut;
  bool utf8;
  Kind kind;
  std::size_t length;
  std::string key;
  int waitMs = 0;  // for kMore: how long to wait for the rest
};

void ExpectDecodes(const DecodeCase& c, const terminal::KeyStrings& keyStrings) {
  const terminal::Decoded d = terminal::DecodeKey(c.input, c.timedOut, c.utf8, keyStrings);
  SCOPED_TRACE(testing::PrintToString(c.input) + (c.timedOut ? ", timed out" : ""));
  EXPECT_EQ(d.kind, c.kind);
  EXPECT_EQ(d.length, c.length);
  EXPECT_EQ(d.key, c.key);
  EXPECT_EQ(d.waitMs, c.waitMs);
}

const std::string esc(1, console::kEsc);

}  // namespace

TEST(KeyDecoding, SequencesBecomeOneKeyAndUnknownOnesAreDropped) {
  const DecodeCase cases[] = {
      {"a", false, true, Kind::kKey, 1, "a"},
      {"a", false, false, Kind::kKey, 1, "a"},  // a byte of the locale
      {"\r", false, true, Kind::kKey, 1, "\r"},
      {"\x7f", false, true, Kind::kKey, 1, "\x08"},
      {esc, true, true, Kind::kKey, 1, esc},  // a lone Esc, once the delay passed
      {"\x1b[A", false, true, Kind::kKey, 3, console::Extended(console::kUp)},
      {"\x1bOA", false, true, Kind::kKey, 3, console::Extended(console::kUp)},
      {"\x1b[A", false, false, Kind::kKey, 3, console::Extended(console::kUp)},
      {"\x1b[3~", false, true, Kind::kKey, 4, console::Extended(console::kDel)},
      {"\x1b[5~x", false, true, Kind::kKey, 4, console::Extended(console::kPgUp)},  // the x is the next key
      {"\x1b[[A", false, true, Kind::kKey, 4, console::Extended(59)},               // F1 on the Linux console
      {"\x1bOM", false, true, Kind::kKey, 3, "\r"},                                 // keypad Enter
      {"\x1bOp", false, true, Kind::kKey, 3, "0"},                                  // keypad digits
      {"\x1bOq", false, true, Kind::kKey, 3, "1"},
      {"\x1bOy", false, true, Kind::kKey, 3, "9"},
      {"\x1bOk", false, true, Kind::kKey, 3, "+"},
      {"\x1b[1;5A", false, true, Kind::kKey, 6, ""},  // Ctrl+Up: no use to the game
      {"\x1b[Z", false, true, Kind::kKey, 3, ""},     // Shift+Tab
      {"\x1bx", false, true, Kind::kKey, 2, ""},      // Alt+X
      {"\x1bX", true, true, Kind::kKey, 2, ""},
      {"\x1b\xc3\xa9", false, true, Kind::kKey, 3, ""},  // Alt+é
      {"\x1b\x1b[A", false, true, Kind::kKey, 4, ""},    // Alt+Up
      {"\x1b\x1bx", false, true, Kind::kKey, 2, ""},     // Alt+Esc; the x is the next key
      {"\x1b[", true, true, Kind::kKey, 2, ""},          // a sequence that never finished
      {"\x1b[1", true, true, Kind::kKey, 3, ""},
      {"\x0c", false, true, Kind::kRepaint, 1, ""},      // Ctrl+L
      {"\xc3\xa9", false, true, Kind::kKey, 2, "\x82"},  // é in UTF-8
      {"\xc3", true, true, Kind::kKey, 1, ""},           // half a character
      {"\xa9", false, true, Kind::kKey, 1, ""},          // not the start of a character
      {"\xc3"
       "a",
       false, true, Kind::kKey, 1, ""},              // broken off; the a is the next key
      {"\xc0\x9b", false, true, Kind::kKey, 2, ""},  // overlong forms of Esc and Enter
      {"\xe0\x80\x8d", false, true, Kind::kKey, 3, ""},
      {"\xf0\x80\x80\x9b", false, true, Kind::kKey, 4, ""},
      {"\xc2\xa2", false, true, Kind::kKey, 2, "\x9b"},  // ¢, a true two-byte character, still counts
      // A lone Esc waits the short delay for what may follow. Once ESC [ or
      // ESC O has come, the rest may come later than that, as over a slow
      // link, and still be one key; so may the rest of a character.
      {esc, false, true, Kind::kMore, 0, "", terminal::kEscDelayMs},
      {"\x1b[", false, true, Kind::kMore, 0, "", terminal::kRestDelayMs},
      {"\x1bO", false, true, Kind::kMore, 0, "", terminal::kRestDelayMs},
      {"\x1b[1", false, true, Kind::kMore, 0, "", terminal::kRestDelayMs},
      {"\x1b[1;", false, true, Kind::kMore, 0, "", terminal::kRestDelayMs},
      {"\xe2\x82", false, true, Kind::kMore, 0, "", terminal::kRestDelayMs},
      {"", false, true, Kind::kMore, 0, "", -1},  // nothing yet: wait for as long as it takes
  };
  static_assert(terminal::kRestDelayMs > terminal::kEscDelayMs, "a begun sequence waits longer than an Esc");
  for (const DecodeCase& c : cases) ExpectDecodes(c, {});
}

// The terminal's own key strings, as its description gives them, come before
// the usual sequences and may take a form of their own.
TEST(KeyDecoding, TheTerminalsOwnKeyStringsComeFirst) {
  const terminal::KeyStrings own = {
      {"\x1b"
       "A",
       keycode::kUp},                // a VT52's arrow: Esc and a letter, else Alt with it
      {"\x1b!5", keycode::F(5)},     // a form no usual sequence has
      {"\x1b[A", keycode::kDown},    // the usual Up's sequence, meaning another key here
      {"\x1b[30~", keycode::F(10)},  // F10 where it is not the usual one
      {"\x1bOM", keycode::kEnter},
  };
  const DecodeCase cases[] = {
      {"\x1b"
       "A",
       false, true, Kind::kKey, 2, console::Extended(console::kUp)},
      {"\x1b"
       "Ax",
       false, true, Kind::kKey, 2, console::Extended(console::kUp)},  // the x is the next key
      {"\x1b!5", false, true, Kind::kKey, 3, console::Extended(63)},
      {"\x1b!", false, true, Kind::kMore, 0, "", terminal::kRestDelayMs},  // the start of one: wait for the rest
      {"\x1b!", true, true, Kind::kKey, 2, ""},                            // the rest never came: Alt+!
      {"\x1b!6", false, true, Kind::kKey, 2, ""},  // not one of them: Alt+!, the 6 is the next key
      {"\x1b[A", false, true, Kind::kKey, 3, console::Extended(console::kDown)},
      {"\x1b[30~", false, true, Kind::kKey, 5, console::Extended(68)},
      {"\x1bOM", false, true, Kind::kKey, 3, "\r"},
      {"\x1b[B", false, true, Kind::kKey, 3, console::Extended(console::kDown)},  // the usual ones still count
      {esc, false, true, Kind::kMore, 0, "", terminal::kEscDelayMs},
      {"b", false, true, Kind::kKey, 1, "b"},
  };
  for (const DecodeCase& c : cases) ExpectDecodes(c, own);
  // Without them the VT52's arrow is Alt+A and the F10 a sequence of no use.
  ExpectDecodes({"\x1b"
                 "A",
                 false, true, Kind::kKey, 2, ""},
                {});
  ExpectDecodes({"\x1b[30~", false, true, Kind::kKey, 5, ""}, {});
}

// Which of a description's key strings the decoder is given.
TEST(KeyDecoding, OnlyKeyStringsThatBeginWithEscAndCanBeMatchedAreRead) {
  const std::string longest = "\x1b[" + std::string(terminal::kLongestSequence - 3, '1') + "~";
  const std::map<std::string, std::string> description = {
      {"kcuu1", "\x1bOA"},     // kept
      {"kdch1", "\x7f"},       // one byte: read as a character, not matched
      {"khome", "\x1b"},       // Esc alone is Esc
      {"kend", "[F"},          // no Esc: never matched
      {"kent", "\x1bOM"},      // kept
      {"kf1", ""},             // none
      {"kf2", longest},        // as long as the longest kept
      {"kf3", longest + "1"},  // one longer: it could never be matched whole
      {"kf10", "\x1b[21~"},    // kept
      {"kbs", "\x1b\x7f"},     // not a key the game asks for
  };
  const terminal::KeyStrings got = terminal::ReadKeyStrings([&](const char* name) {
    const auto found = description.find(name);
    return found == description.end() ? std::string() : found->second;
  });
  const terminal::KeyStrings want = {
      {"\x1bOA", keycode::kUp}, {"\x1bOM", keycode::kEnter}, {longest, keycode::F(2)}, {"\x1b[21~", keycode::F(10)}};
  EXPECT_EQ(got, want);
}

TEST(KeyDecoding, APastedRunOfEscsGoesTwoAtATime) {
  // Each pair is Alt+Esc, dropped; the decoding looks no deeper than the pair,
  // however long the run (it once nested once for every Esc and overflowed the stack).
  const std::string run(1'000'000, console::kEsc);
  ExpectDecodes({run, false, true, Kind::kKey, 2, ""}, {});
}

// The keyboard's bytes as the driver takes them: one read at a time, then
// every key decoded from what is held until the decoder asks for more.
class KeyFeed {
 public:
  explicit KeyFeed(terminal::KeyStrings keyStrings = {}) : keyStrings_(std::move(keyStrings)) {}
  void Read(std::string_view bytes) {
    input_.Add(bytes);
    mostHeld_ = std::max(mostHeld_, input_.Held());
    Take(false);
  }
  // The wait the decoder asked for passed with no bytes.
  void TimeOut() { Take(true); }
  const std::vector<std::string>& Keys() const { return keys_; }
  std::size_t MostHeld() const { return mostHeld_; }
  bool Pending() const { return input_.Pending(); }

 private:
  void Take(bool timedOut) {
    while (input_.Pending()) {
      const terminal::Decoded d = input_.Next(timedOut, true, keyStrings_);
      if (d.kind == terminal::Decoded::Kind::kMore) return;
      timedOut = false;
      if (!d.key.empty()) keys_.push_back(d.key);
    }
  }
  terminal::KeyStrings keyStrings_;
  terminal::KeyInput input_;
  std::size_t mostHeld_ = 0;
  std::vector<std::string> keys_;
};

TEST(KeyInput, KeysComeOneReadAtATime) {
  KeyFeed feed;
  feed.Read("ab\x1b[");  // an arrow split between two reads
  feed.Read("Bc\xc3");   // and a character too
  feed.Read("\xa9");
  feed.Read("\x1b");
  feed.TimeOut();
  const std::vector<std::string> want = {"a", "b", console::Extended(console::kDown), "c", "\x82", "\x1b"};
  EXPECT_EQ(feed.Keys(), want);
  EXPECT_FALSE(feed.Pending());
}

TEST(KeyInput, TheTerminalsOwnKeyStringMayComeInPieces) {
  KeyFeed feed({{"\x1b!5", keycode::F(5)}});
  feed.Read("\x1b");
  feed.Read("!");
  feed.Read("5x");
  EXPECT_EQ(feed.Keys(), (std::vector<std::string>{console::Extended(63), "x"}));
  EXPECT_FALSE(feed.Pending());
}

TEST(KeyInput, AnOverlongSequenceIsDroppedAsItArrives) {
  // A pasted sequence that never ends: 16 MB of parameter bytes after the
  // opening, in reads of a tty's 4 KiB, then what ends it and a key.
  constexpr std::size_t kRead = 4096;
  constexpr std::size_t kPaste = 16u << 20;
  // The bound keydecode.h documents, written out here: a cap raised in the
  // header (or one the decoder does not keep to) fails below.
  constexpr std::size_t kDocumentedLongest = 256;
  const std::string down = console::Extended(console::kDown);
  struct Case {
    const char* name;
    std::string opening;
    std::string end;  // read after the paste ("" for none: the wait times out)
    std::vector<std::string> keys;
  } cases[] = {
      {"a final byte ends it, dropped with it", "\x1b[", "~x", {"x"}},
      {"an intermediate and a final byte", "\x1b[", " qx", {"x"}},
      {"ESC O", "\x1bO", "Px", {"x"}},
      {"after an Esc, as Alt with the sequence", "\x1b\x1b[", "Ax", {"x"}},
      {"an Esc ends it and begins a key", "\x1b[", "\x1b[Bx", {down, "x"}},
      {"a control character ends it and is a key", "\x1b[", "\rx", {"\r", "x"}},
      {"no end before the wait times out", "\x1b[", "", {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyFeed feed;
    feed.Read("a" + c.opening);
    const std::string digits(kRead, '1');
    // Stopped at the first read held beyond the limit: kept whole, the paste
    // would cost time in proportion to the square of its length.
    for (std::size_t sent = 0; sent < kPaste && feed.MostHeld() <= kDocumentedLongest + kRead; sent += kRead)
      feed.Read(digits);
    EXPECT_LE(feed.MostHeld(), kDocumentedLongest + kRead);
    if (c.end.empty()) {
      feed.TimeOut();
      feed.Read("x");  // a final byte, had the sequence still been going on
    } else {
      feed.Read(c.end);
    }
    std::vector<std::string> want = {"a"};
    want.insert(want.end(), c.keys.begin(), c.keys.end());
    EXPECT_EQ(feed.Keys(), want);
    EXPECT_FALSE(feed.Pending());
  }
}

TEST(KeyInput, ASequenceUpToTheLimitIsKeptWhole) {
  // As long as the limit, unfinished: still one sequence, dropped whole when
  // it ends, its digits never read as keys.
  KeyFeed feed;
  feed.Read("\x1b[" + std::string(terminal::kLongestSequence - 2, '1'));
  EXPECT_TRUE(feed.Keys().empty());
  feed.Read("Ax");
  EXPECT_EQ(feed.Keys(), std::vector<std::string>{"x"});
}

TEST(KeyInput, AnUnendedSequenceInSmallReadsIsHeldNoLongerThanTheDocumentedBound) {
  // keydecode.h promises at most 256 bytes of an unfinished sequence and one
  // read. In reads of 16 bytes that bound shows: a cap of more than 256 would
  // hold more before dropping.
  constexpr std::size_t kDocumentedLongest = 256;
  constexpr std::size_t kRead = 16;
  KeyFeed feed;
  feed.Read("\x1b[");
  for (int i = 0; i < 256; ++i) feed.Read(std::string(kRead, '1'));
  EXPECT_LE(feed.MostHeld(), kDocumentedLongest + kRead);
  EXPECT_GT(feed.MostHeld(), kDocumentedLongest - kRead);  // held up to the bound, not dropped at once
  feed.Read("~x");
  EXPECT_EQ(feed.Keys(), std::vector<std::string>{"x"});
}
