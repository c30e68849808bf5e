// SPDX-License-Identifier: MIT
// The screen writer: composes the bytes that bring the terminal from what it
// shows to what it should show, from the terminal's own terminfo strings. It
// keeps where the terminal's cursor stands and which colours and attributes
// are set, so it sends a move only where printing does not already put the
// cursor, and a colour or attribute only when it changes. It writes nothing
// itself: the driver sends what it composed in one write.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace terminal {

class Capabilities;

// The terminfo strings the writer composes with ("" where the terminal has
// none). Parameterised strings are kept as terminfo gives them; the writer
// has the terminal's capabilities fill them in and strips their padding.
struct TermStrings {
  std::string cup, hpa, vpa, cuf, cub, cuf1, cub1, cr;         // cursor moves
  std::string sgr0, bold, dim, smul, rev, sitm, setaf, setab;  // attributes and colours
  std::string rmul, ritm, rmrev;                               // one attribute off alone ("" where only sgr0 can)
  std::string smacs, rmacs, acsc;                              // line drawing
  std::string civis, cnorm, clear, bel;                        // cursor visibility, clearing, the bell
  std::string ed;                                              // clearing to the end of the screen
  std::string ech, el, rep;                                    // erasing n cells, to the line's end; a glyph n times
  bool backColourErase = false;  // bce: erasing fills in the background colour set, not the terminal's own
  bool autoMargins = false;      // am: printing in the last column moves to the next line
  bool newlineGlitch = false;    // xenl: the cursor waits at the last column instead
};

// The strings of the terminal with capabilities `caps`.
TermStrings ReadTermStrings(const Capabilities& caps);

// The colours and attributes a cell goes out in, its look. Colours are the
// terminal's numbers (a palette index, or 0xRRGGBB on a direct-colour
// terminal), -1 for the terminal's own (as without colours); attributes are
// the bits of looks.h (kBold...).
struct Pen {
  int fg = -1;
  int bg = -1;
  unsigned attributes = 0;
  bool operator==(const Pen&) const = default;
};

// What one cell of the terminal shows: the bytes of its glyph (UTF-8, or one
// byte of the line-drawing set when `lineDrawing`), in its pen.
struct TermCell {
  std::array<char, 4> bytes{' ', 0, 0, 0};
  unsigned char length = 1;
  bool lineDrawing = false;
  Pen pen;
  // The glyph's bytes compared as one word: a comparison of the array calls memcmp.
  bool operator==(const TermCell& o) const {
    std::uint32_t a = 0, b = 0;
    std::memcpy(&a, bytes.data(), sizeof a);
    std::memcpy(&b, o.bytes.data(), sizeof b);
    return a == b && length == o.length && lineDrawing == o.lineDrawing && pen == o.pen;
  }
  std::string_view Glyph() const { return {bytes.data(), length}; }
};

class Writer {
 public:
  Writer() = default;
  // Composes with `strings`, filled in by `caps`, which must outlive the writer.
  Writer(TermStrings strings, const Capabilities& caps, int height, int width);

  // The terminal's size; a new size forgets where the cursor is.
  void SetSize(int height, int width);
  // Nothing is known of the terminal's cursor and pen any more (after the
  // terminal was given back and taken again, or a string sent from outside).
  void Forget();

  // Puts `cell` at line `y`, column `x` (from 0). Most cells follow the one
  // before in its pen: their glyph alone goes out, without a call.
  void Put(int y, int x, const TermCell& cell) {
    if (y == y_ && x == x_ && x + 1 < width_ && penKnown_ && cell.pen == pen_ && !cell.lineDrawing &&
        lineDrawing_ == 0) {
      out_.append(cell.bytes.data(), cell.length);
      ++x_;
      return;
    }
    PutAnywhere(y, x, cell);
  }
  // Moves the cursor to line `y`, column `x` (from 0), when it is not there.
  void MoveTo(int y, int x);
  // Shows or hides the cursor, when it is not so already; `shape` goes out
  // after the terminal's normal cursor (a block cursor).
  void ShowCursor(bool visible, const std::string& shape);
  // Clears the screen in the terminal's own colours: attributes off first.
  // Without `clear`, the cursor goes home and `ed` clears from there; without
  // either, blanks are printed over every line. The cursor ends at home.
  void Clear();
  // Clears the screen with every cell blank in `pen`'s background, where the
  // terminal erases in the colour set (bce); elsewhere as Clear. True when
  // the cells took `pen`'s background.
  bool ClearIn(const Pen& pen);
  // Whether a blank in `pen` can be made by erasing: the terminal erases in
  // the colour set (or the pen has the terminal's own background), and no
  // attribute of the pen would show on a blank.
  bool CanErase(const Pen& pen) const;
  // Blanks `n` cells from line `y`, column `x` on in `pen`'s background by
  // erasing them (el where they reach the line's end, else ech); the cursor
  // stays at (y, x). The bytes it saves against printing blanks, 0 where the
  // terminal cannot.
  std::size_t EraseSaves(int x, int n) const;
  void Erase(int y, int x, int n, const Pen& pen);
  // Puts `cell` at (y, x) and `n - 1` more of it after (rep). The bytes
  // that saves against printing each, 0 where the terminal cannot.
  std::size_t RepeatSaves(int x, int n, const TermCell& cell) const;
  void Repeat(int y, int x, int n, const TermCell& cell);
  // Attributes and colours off: the terminal's own.
  void ResetPen();
  // A terminfo string as it is (padding stripped), through the writer so it
  // stays in order with the rest.
  void Send(const std::string& capability);
  // What the bytes cost to move from where the cursor is to (y, x), the
  // cheapest of the terminal's moves; 0 when it is there.
  std::size_t MoveCost(int y, int x) const;

  // The bytes composed since the last Take (or Drop, which forgets them and
  // keeps the room they took for the next update).
  std::string Take();
  void Drop();
  const std::string& Pending() const { return out_; }
  const Pen& CurrentPen() const { return pen_; }
  bool PenKnown() const { return penKnown_; }
  int CursorLine() const { return y_; }
  int CursorColumn() const { return x_; }

 private:
  // The cheapest move: a string sent `times` times, `size` bytes in all (0: none needed, or none there is).
  struct Plan {
    const std::string* once = nullptr;
    int times = 1;
    std::size_t size = 0;
  };
  Plan Move(int y, int x) const;
  void SetPen(const Pen& pen);
  void PutAnywhere(int y, int x, const TermCell& cell);
  void AddSgr(const std::string& sgr);
  void SetLineDrawing(bool on);
  void PrintBlanks();

  // A parameterised string filled in, its padding stripped; "" where the terminal has no such string.
  std::string Fill(const std::string& cap, int a) const;
  std::string Fill(const std::string& cap, int a, int b) const;

  TermStrings t_;
  const Capabilities* caps_ = nullptr;
  std::array<char, 128> acs_{};  // the line-drawing set's byte for each VT100 one, 0 for none
  int height_ = 0, width_ = 0;
  int y_ = -1, x_ = -1;  // the cursor, -1 when unknown
  Pen pen_;
  bool penKnown_ = false;
  int lineDrawing_ = 0;           // the line-drawing set is on (1), off (0), unknown (-1)
  bool usedLineDrawing_ = false;  // the writer has switched to it once
  int cursorShown_ = -1;          // the cursor is shown (1), hidden (0), unknown (-1)
  std::string out_;
  std::size_t sgrEnd_ = std::string::npos;  // where a mergeable SGR ends in out_
  // Parameterised strings once filled in, by their parameters: filling one
  // in costs more than the rest of a cell's work.
  const std::string& Filled(std::vector<std::string>& cache, std::size_t at, const std::string& cap, int a,
                            int b = -1) const;
  // What rep sends after a glyph to print it `n` more times ("" where it cannot).
  const std::string& RepeatTail(int n) const;
  mutable std::vector<std::string> hpa_, vpa_, cuf_, cub_, ech_, rep_;
  // Full moves once filled in, in a few slots the cells share by their
  // number: a string a cell would take a page of memory for every 128 cells.
  static constexpr std::size_t kMoveSlots = 256;
  const std::string& FilledMove(int y, int x) const;
  mutable std::vector<std::string> cup_;  // kMoveSlots once a full move is filled in
  mutable std::vector<int> cupCell_;      // the cell each slot holds, -1 for none
  mutable std::unordered_map<int, std::string> setaf_, setab_;
};

}  // namespace terminal
